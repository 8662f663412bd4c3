#include <gtest/gtest.h>

#include <vector>

#include "platform/LineText.h"

namespace vorsilan {
namespace {

TEST(LineText, BlanksOfEachFormat) {
    struct Row {
        char c;
        bool spaceOrTab, ini;
    } rows[] = {
        {' ', true, true},      {'\t', true, true},   {'\v', false, true},  {'\f', false, true},
        {'\x1A', false, true},  {'\r', false, false}, {'\n', false, false}, {'\0', false, false},
        {'\xA0', false, false},  // a no-break space is text
        {'x', false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IsSpaceOrTab(row.c), row.spaceOrTab) << static_cast<int>(row.c);
        EXPECT_EQ(IsIniBlank(row.c), row.ini) << static_cast<int>(row.c);
    }
    EXPECT_EQ(TrimIniBlanks(" \v\fa b\x1A\t"), "a b");
    EXPECT_EQ(TrimSpacesAndTabs(" \v\fa b\x1A\t"), "\v\fa b\x1A");
    EXPECT_EQ(TrimSpacesAndTabs(" \t "), "");
    EXPECT_EQ(TrimLeading(" \ta ", IsSpaceOrTab), "a ");
}

// A text split into its lines by one rule: each line's text and its break.
std::vector<std::pair<std::string, std::string>> Lines(std::string_view text,
                                                       LineSpan (*lineAt)(std::string_view,
                                                                          std::size_t)) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (std::size_t offset = 0; offset < text.size();) {
        LineSpan line = lineAt(text, offset);
        EXPECT_EQ(line.begin, offset);
        lines.emplace_back(TextOf(text, line), text.substr(line.end, line.next - line.end));
        offset = line.next;
    }
    return lines;
}

// Both formats end lines at LF and CRLF; only INI at a lone CR, which a registry line keeps as
// text unless it ends the whole text.
TEST(LineText, LineEndsOfEachFormat) {
    using L = std::vector<std::pair<std::string, std::string>>;
    struct Row {
        const char* text;
        L reg, ini;
    } rows[] = {
        {"", {}, {}},
        {"a", {{"a", ""}}, {{"a", ""}}},
        {"a\r\nb\nc",
         {{"a", "\r\n"}, {"b", "\n"}, {"c", ""}},
         {{"a", "\r\n"}, {"b", "\n"}, {"c", ""}}},
        {"\n\n", {{"", "\n"}, {"", "\n"}}, {{"", "\n"}, {"", "\n"}}},
        {"a\rb\r\nc", {{"a\rb", "\r\n"}, {"c", ""}}, {{"a", "\r"}, {"b", "\r\n"}, {"c", ""}}},
        {"a\rb", {{"a\rb", ""}}, {{"a", "\r"}, {"b", ""}}},
        {"a\r", {{"a", "\r"}}, {{"a", "\r"}}},
        {"\r\r\n", {{"\r", "\r\n"}}, {{"", "\r"}, {"", "\r\n"}}},
        {"a\n\r", {{"a", "\n"}, {"", "\r"}}, {{"a", "\n"}, {"", "\r"}}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Lines(row.text, RegLineAt), row.reg) << row.text;
        EXPECT_EQ(Lines(row.text, IniLineAt), row.ini) << row.text;
    }
}

// Added lines take the first line's break; a lone CR, which not every reader takes for one,
// and a text without any break give CRLF.
TEST(LineText, AddedLinesTakeTheFirstLinesBreak) {
    struct Row {
        const char* text;
        const char* reg;
        const char* ini;
    } rows[] = {
        {"", "\r\n", "\r\n"},         {"a", "\r\n", "\r\n"}, {"a\nb\r\n", "\n", "\n"},
        {"a\r\nb\n", "\r\n", "\r\n"}, {"\n", "\n", "\n"},    {"a\r", "\r\n", "\r\n"},
        {"a\rb\n", "\n", "\r\n"},  // a lone CR ends the first line for INI only
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AddedLineBreak(row.text, RegLineAt), row.reg) << row.text;
        EXPECT_EQ(AddedLineBreak(row.text, IniLineAt), row.ini) << row.text;
    }
}

TEST(LineText, EndingTheLastLine) {
    struct Row {
        const char* text;
        const char* reg;
        const char* ini;
    } rows[] = {
        {"", "", ""},
        {"a", "a\n", "a\n"},
        {"a\n", "a\n", "a\n"},
        {"a\r\n", "a\r\n", "a\r\n"},
        {"a\r", "a\r\n", "a\r"},  // the registry completes a CR it takes for half a break
    };
    for (const Row& row : rows) {
        std::string reg = row.text;
        EndRegLine(reg, "\n");
        std::string ini = row.text + std::string(IniBreakToEnd(row.text, 0, "\n"));
        EXPECT_EQ(reg, row.reg) << row.text;
        EXPECT_EQ(ini, row.ini) << row.text;
    }
    // An INI text of only a byte-order mark has no line to end yet.
    EXPECT_EQ(IniBreakToEnd("\xEF\xBB\xBF", 3, "\r\n"), "");
    EXPECT_EQ(IniBreakToEnd("\xEF\xBB\xBF"
                            "a",
                            3, "\r\n"),
              "\r\n");
}

}  // namespace
}  // namespace vorsilan
