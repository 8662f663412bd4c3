/*
 * Checks how a value line of a .reg file is read, joined over line breaks and written. Text goes
 * from RegLineAt to LogicalLineAt to ParseValueLine, and FormatValueLine goes the other way, so a
 * written line is often parsed back. The later tests do the same through RegFile, where a
 * comparison with Serialize expects exact text and so shows that the lines around a change stay as
 * they were.
 */
#include <gtest/gtest.h>

#include "platform/RegFile.h"
#include "platform/RegValueLine.h"

namespace vorsilan {
namespace {

constexpr const char* kKey = "HKEY_LOCAL_MACHINE\\Software\\Harvask";

// A default std::error_code means success. This is a macro because ASSERT_EQ returns from the
// function it stands in; inside a helper function it would end the helper, not the test.
#define ASSERT_OK(call) ASSERT_EQ(call, std::error_code())

// Text data counts its closing NUL: Sz("x") holds the bytes 78 00, and Sz("") holds one NUL,
// unlike a value of type Sz with no data.
RegValue Sz(const std::string& text) {
    return {RegType::Sz, text + '\0'};
}

// The size is passed because a string made from the bare pointer would end at the first NUL: 2a 00
// 00 00 would shrink to one byte.
RegValue Bytes(RegType type, const char* data, std::size_t size) {
    return {type, std::string(data, size)};
}

constexpr auto kNoValue = ValueLineMeaning::NoValue;
constexpr auto kUnknown = ValueLineMeaning::Unknown;
constexpr auto kValue = ValueLineMeaning::Value;
constexpr auto kDeletion = ValueLineMeaning::Deletion;

// Every form of data the grammar takes, and the near misses that name a value without data it
// understands (Unknown, which a save replaces) or name none at all (NoValue).
TEST(RegValueLine, ParsesEachFormOfData) {
    struct Row {
        const char* line;
        ValueLineMeaning meaning;
        // Compared for Deletion and Unknown rows too: the name must be read even where the data
        // cannot be.
        const char* name = "A";
        RegValue value = {};
        bool quoted = false;
        // Decides how the hex bytes of text types become UTF-8. In UTF-16LE the bytes 25,00,00,00
        // are one character and a NUL, so the value is 25 00. In Windows-1252 4a,fc gives 4a c3
        // bc, and so does the UTF-8 row, where fc is not valid UTF-8.
        RegEncoding encoding = RegEncoding::Utf8;
    } rows[] = {
        {"\"A\"=\"x\"", kValue, "A", Sz("x"), true},
        {"@=\"d\"", kValue, "", Sz("d"), true},
        {" \t\"A\" \t= \t\"x\" \t; comment", kValue, "A", Sz("x"), true},
        {"\"A\"=\"x\";comment", kValue, "A", Sz("x"), true},
        {"\"Q\\\"\\\\\"=\"\\\\\\\"\\n\\r\\0\"", kValue, "Q\"\\", Sz(std::string("\\\"\n\r\0", 5)),
         true},
        {"\"A\"=\"\"", kValue, "A", Sz(""), true},
        {"\"A\"=\"semicolon ; inside\"", kValue, "A", Sz("semicolon ; inside"), true},
        {"\"A\"=dword:0000002a", kValue, "A", Bytes(RegType::Dword, "\x2a\0\0\0", 4)},
        {"\"A\"=dword:FFFFFFFe", kValue, "A", Bytes(RegType::Dword, "\xfe\xff\xff\xff", 4)},
        {"\"A\"=dword:1", kValue, "A", Bytes(RegType::Dword, "\x01\0\0\0", 4)},
        {"\"A\"=hex:", kValue, "A", {RegType::Binary, ""}},
        {"\"A\"=hex: ; comment", kValue, "A", {RegType::Binary, ""}},
        {"\"A\"=hex:01, ff ,0A;comment", kValue, "A", {RegType::Binary, "\x01\xff\x0a"}},
        {"\"A\"=hex(0):", kValue, "A", {RegType::None, ""}},
        {"\"A\"=hex(12345678):ab", kValue, "A", {RegType{0x12345678}, "\xab"}},
        {"\"A\"=hex(2):25,00", kValue, "A", Bytes(RegType::ExpandSz, "%\0", 2)},
        {"\"A\"=hex(2):25,00,00,00", kValue, "A", Bytes(RegType::ExpandSz, "%\0", 2), false,
         RegEncoding::Utf16Le},
        {"\"A\"=hex(7):4a,fc,00,00", kValue, "A", Bytes(RegType::MultiSz, "J\xC3\xBC\0\0", 5),
         false, RegEncoding::Windows1252},
        {"\"A\"=hex(1):4a,fc,00", kValue, "A", Sz("J\xC3\xBC"), false, RegEncoding::Utf8},
        {"\"A\"=hex(3):4a,fc",
         kValue,
         "A",
         {RegType::Binary, "\x4a\xfc"},
         false,
         RegEncoding::Utf16Le},  // no text type: the bytes as they are
        {"\"A\"=-", kDeletion},
        {"\"A\" = - ; gone", kDeletion},
        {"\"A\"=- junk", kUnknown},
        {"\"A\"=dword:123456789", kUnknown},
        {"\"A\"=dword:", kUnknown},
        {"\"A\"=dword:12 34", kUnknown},
        {"\"A\"=hex:0,1", kUnknown},
        {"\"A\"=hex:00,", kUnknown},
        {"\"A\"=hex:zz", kUnknown},
        {"\"A\"=hex(123456789):", kUnknown},
        {"\"A\"=hex(2:00", kUnknown},
        {"\"A\"=hex(2)00", kUnknown},
        {"\"A\"=strange:00", kUnknown},
        {"\"A\"=\"x\" junk", kUnknown},
        {"\"A\"=\"unterminated", kUnknown},
        {"\"A\"=\"bad \\q escape\"", kUnknown},
        {"\"A\"=\"dangling \\", kUnknown},
        {"\"A\"=", kUnknown},
        {"\"A\"", kNoValue},
        {"\"A\" junk", kNoValue},
        {"\"A", kNoValue},
        {"A=\"x\"", kNoValue},
        {"; \"A\"=\"x\"", kNoValue},
        {"[K]", kNoValue},
        {"", kNoValue},
    };
    for (const Row& row : rows) {
        ParsedValueLine parsed = ParseValueLine(row.line, row.encoding);
        EXPECT_EQ(parsed.meaning, row.meaning) << row.line;
        if (row.meaning == kNoValue) continue;
        EXPECT_EQ(parsed.name, row.name) << row.line;
        // An unknown line needs the right name, because a save finds the line to replace by it;
        // its value is left unchecked.
        if (row.meaning != kValue) continue;
        EXPECT_EQ(parsed.value, row.value) << row.line;
        EXPECT_EQ(parsed.quoted, row.quoted) << row.line;
    }
}

// Hex data goes on over lines ending in a backslash; the joined line drops the backslashes and
// the blanks around the break. Nothing but more hex data is ever joined.
TEST(RegValueLine, JoinsOnlyHexDataContinuedOverLines) {
    // In the first row a backslash, a newline and two blanks stand between 01, and 02; they join
    // to 01,02 and leave X as the rest. Blanks around the logical line go too, but one between a
    // comma and the backslash stays, as in the third row.
    struct Row {
        const char* text;
        const char* joined;
        const char* rest;  // the text after the logical line
    } rows[] = {
        {"\"A\"=hex:01,\\\n  02\nX", "\"A\"=hex:01,02", "X"},
        {"\"A\"=hex:01,\\\r\n  02,\\\r\n  03\r\n", "\"A\"=hex:01,02,03", ""},
        {"\"A\"=hex:01, \\ \n\t02 \n", "\"A\"=hex:01, 02", ""},
        {"\"A\"=hex(7):61,00,\\\n  00 ; comment\n", "\"A\"=hex(7):61,00,00 ; comment", ""},
        {"  \"A\" = hex:01,\\\nff\n", "\"A\" = hex:01,ff", ""},
        {"@=hex:01,\\\nab,\\\n", "@=hex:01,ab,\\", ""},  // nothing after: the backslash stays
        {"\"A\"=hex:01,\\", "\"A\"=hex:01,\\", ""},
        {"\"A\"=hex:01,\\\n[K]\n", "\"A\"=hex:01,\\", "[K]\n"},
        {"\"A\"=hex:01,\\\n\n\"B\"=\"x\"\n", "\"A\"=hex:01,\\", "\n\"B\"=\"x\"\n"},
        {"\"A\"=hex:01,\\\n\"B\"=\"x\"\n", "\"A\"=hex:01,\\", "\"B\"=\"x\"\n"},
        {"\"A\"=hex:01,\\\nzz\n", "\"A\"=hex:01,\\", "zz\n"},
        {"\"A\"=\"x\" \\\n01\n", "\"A\"=\"x\" \\", "01\n"},  // no hex value: no continuation
        {"\"A\"=dword:\\\n01\n", "\"A\"=dword:\\", "01\n"},
        {"; hex:\\\n01\n", "; hex:\\", "01\n"},
        {"\"A\"=\"x\"\r\n", "\"A\"=\"x\"", ""},
    };
    for (const Row& row : rows) {
        std::string_view text = row.text;
        LineSpan first = RegLineAt(text, 0);
        LogicalLine line = LogicalLineAt(text, first);
        EXPECT_EQ(line.text, row.joined) << row.text;
        EXPECT_EQ(line.first.end, first.end) << row.text;
        // next is an offset into the original text, not into the joined one. At the end of the
        // text it equals the size, where substr gives an empty view instead of throwing.
        EXPECT_EQ(text.substr(line.next), row.rest) << row.text;
        // The logical line ends where the text of its last physical line does.
        std::string_view lineBreak = text.substr(line.end, line.next - line.end);
        // Trailing blanks belong before end, although the joined text drops them: after "02 " just
        // the newline may be left. The span is empty when the text stops without a break.
        EXPECT_TRUE(lineBreak.empty() || lineBreak == "\n" || lineBreak == "\r\n") << row.text;
    }
}

// The line this store writes for each kind of value, in a Unicode and an 8-bit file, and that
// it reads back as the same value.
TEST(RegValueLine, WritesEachValueInTheFormThatHoldsIt) {
    // Quotes need text that ends in its NUL and has no control character. An x without a NUL
    // becomes hex(1):78,00, since reading quotes adds a NUL, and a DWORD of two bytes becomes
    // hex(4):31,32, since the dword form stands for four.
    struct Row {
        const char* name;
        RegValue value;
        // Hex text follows the file's encoding: a tab is 09 in UTF-8 but 09,00 in UTF-16LE. The
        // invalid UTF-8 byte ff is written there as the lone surrogate dcff, bytes ff,dc, and
        // comes back as ff.
        RegEncoding encoding;
        const char* line;
    } rows[] = {
        {"Path", Sz("C:\\x"), RegEncoding::Utf16Le, "\"Path\"=\"C:\\\\x\""},
        {"", Sz("d"), RegEncoding::Utf8, "@=\"d\""},
        {"Q\"\\", Sz("a\"b"), RegEncoding::Utf16Le, "\"Q\\\"\\\\\"=\"a\\\"b\""},
        {"A", Sz("J\xC3\xBC"), RegEncoding::Utf16Le, "\"A\"=\"J\xC3\xBC\""},
        {"A", Sz("semicolon ; here"), RegEncoding::Utf8, "\"A\"=\"semicolon ; here\""},
        {"A", Sz("a\tb"), RegEncoding::Utf8, "\"A\"=hex(1):61,09,62,00"},
        {"A", Sz("a\tb"), RegEncoding::Utf16Le, "\"A\"=hex(1):61,00,09,00,62,00,00,00"},
        {"A", Sz("\x7F"), RegEncoding::Windows1252, "\"A\"=hex(1):7f,00"},
        {"A", {RegType::Sz, "x"}, RegEncoding::Utf16Le, "\"A\"=hex(1):78,00"},
        {"A", {RegType::Sz, ""}, RegEncoding::Utf16Le, "\"A\"=hex(1):"},
        {"A", Sz("\xFF"), RegEncoding::Utf16Le, "\"A\"=hex(1):ff,dc,00,00"},
        {"A", Bytes(RegType::ExpandSz, "%\0", 2), RegEncoding::Utf8, "\"A\"=hex(2):25,00"},
        {"A", Bytes(RegType::Dword, "\x2a\0\0\0", 4), RegEncoding::Utf8, "\"A\"=dword:0000002a"},
        {"A", {RegType::Dword, "\x01\x02\x03\x04"}, RegEncoding::Utf16Le, "\"A\"=dword:04030201"},
        {"A", {RegType::Dword, "12"}, RegEncoding::Utf16Le, "\"A\"=hex(4):31,32"},
        {"A", Bytes(RegType::Binary, "\0\x01\xff", 3), RegEncoding::Utf8, "\"A\"=hex:00,01,ff"},
        {"A", {RegType::Binary, ""}, RegEncoding::Utf8, "\"A\"=hex:"},
        {"A", {RegType{0x12345678}, "abc"}, RegEncoding::Utf16Le, "\"A\"=hex(12345678):61,62,63"},
    };
    for (const Row& row : rows) {
        std::string line = FormatValueLine(row.name, row.value, row.encoding, "\n");
        EXPECT_EQ(line, row.line);
        ParsedValueLine back = ParseValueLine(line, row.encoding);
        EXPECT_EQ(back.meaning, kValue) << line;
        EXPECT_EQ(back.name, row.name) << line;
        EXPECT_EQ(back.value, row.value) << line;
    }
}

// regedit's width: once a hex line reaches 77 characters it goes on, indented by two, on the
// next line, after the file's own line break.
TEST(RegValueLine, WrapsHexDataAtRegeditsWidth) {
    // The start of the line, "A"=hex:, takes 8 characters and 23 bytes with their commas take 69,
    // together exactly 77, and the backslash follows. Of the 30 bytes, 6 with commas and a last
    // one without go on the second line.
    std::string bytes23, bytes6;
    for (int i = 0; i < 23; ++i) bytes23 += "5a,";
    for (int i = 0; i < 6; ++i) bytes6 += "5a,";
    for (const char* lineBreak : {"\n", "\r\n"}) {
        const RegValue value{RegType::Binary, std::string(30, '\x5A')};
        std::string line = FormatValueLine("A", value, RegEncoding::Utf8, lineBreak);
        EXPECT_EQ(line, "\"A\"=hex:" + bytes23 + "\\" + lineBreak + "  " + bytes6 + "5a");
        LogicalLine joined = LogicalLineAt(line, RegLineAt(line, 0));
        EXPECT_EQ(joined.next, line.size());
        // ParseValueLine takes one logical line, so the wrapped text has to be joined first.
        EXPECT_EQ(ParseValueLine(joined.text, RegEncoding::Utf8).value, value);
    }
}

// Data with a control character can be written as hex, but a name has just the quoted form and @,
// so such a name is refused. Quotes and backslashes can be escaped, and the empty name is written
// as @.
TEST(RegValueLine, OnlyNamesWithoutControlCharactersCanBeWritten) {
    for (std::string name : {"", "Path", "J\xC3\xBC", "a b", "\"q\" \\ ;[]="})
        EXPECT_TRUE(IsWritableValueName(name)) << name;
    for (std::string name : {"a\nb", "a\rb", "\t", "\x7F", "\x1F"})
        EXPECT_FALSE(IsWritableValueName(name)) << name;
    // Built with its length, because a plain literal would end at the NUL and test the writable
    // name "a".
    EXPECT_FALSE(IsWritableValueName(std::string("a\0b", 3)));
}

// Through the document: what a file's value lines say.

TEST(RegValueLine, ReadsEveryValueFormRegeditWrites) {
    // REGEDIT4 marks an 8-bit file, so hex text has one byte for each of these characters: the
    // Expand data is %TEMP% and its NUL, seven bytes. In Path a doubled backslash gives one
    // backslash and a backslash before a quote gives the quote.
    const std::string text =
        "REGEDIT4\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n"
        "\"Path\"=\"c:\\\\Games\\\\\\\"GPL\\\"\"\r\n"
        "\"Empty\"=\"\"\r\n"
        "\"Count\"=dword:0000002a\r\n"
        "\"Blob\"=hex:01,ff\r\n"
        "\"Expand\"=hex(2):25,54,45,4d,50,25,00\r\n"
        "\"Long\"=hex(7):61,00,\\\r\n  62,00,\\\r\n  00 ; a comment\r\n"
        "\"Spaced\" = \"x\"   ; trailing comment\r\n"
        "@=\"default\"\r\n"
        "\"NoData\"=hex(1):\r\n";
    RegFile file = RegFile::Parse(text);
    // NoData expects no bytes at all, while Empty expects the one NUL that quotes imply; the two
    // must stay distinct.
    struct Row {
        const char* name;
        RegValue value;
    } rows[] = {
        {"Path", Sz("c:\\Games\\\"GPL\"")},
        {"path", Sz("c:\\Games\\\"GPL\"")},  // names match without regard to case
        {"Empty", Sz("")},
        {"Count", {RegType::Dword, std::string("\x2a\0\0\0", 4)}},
        {"Blob", {RegType::Binary, "\x01\xff"}},
        {"Expand", {RegType::ExpandSz, std::string("%TEMP%\0", 7)}},
        {"Long", {RegType::MultiSz, std::string("a\0b\0\0", 5)}},
        {"Spaced", Sz("x")},
        {"", Sz("default")},
        {"NoData", {RegType::Sz, ""}},
    };
    for (const Row& row : rows) {
        auto value = file.Value("hkey_local_machine\\software\\HARVASK", row.name);
        ASSERT_TRUE(value.has_value()) << row.name;
        EXPECT_EQ(*value, row.value) << row.name;
    }
    EXPECT_FALSE(file.Value(kKey, "Missing"));
    EXPECT_EQ(file.Serialize(), text);  // parsing alone changes no byte
}

TEST(RegValueLine, LongHexDataGoesOnOverLinesAsRegeditWrapsIt) {
    const std::string data(100, '\x5A');
    std::string line = RegFile::ValueLine("Blob", {RegType::Binary, data});
    EXPECT_TRUE(line.starts_with("\"Blob\"=hex:5a,5a,")) << line;
    std::size_t lines = 0;
    // Each round takes one physical line. The last one finds no break, sets begin to npos and is
    // still counted by the increment.
    for (std::size_t begin = 0; begin != std::string::npos; ++lines) {
        std::size_t end = line.find("\r\n", begin);
        // When end is npos the length is too large, and substr cuts it to what is left.
        std::string_view part = std::string_view(line).substr(begin, end - begin);
        EXPECT_LE(part.size(), 80u) << part;
        if (end != std::string::npos) {
            EXPECT_TRUE(part.ends_with(",\\")) << part;
        }
        begin = end == std::string::npos ? end : end + 2;
    }
    // The start of the line takes 11 characters, so 22 bytes fill it to 77. A further line has 2
    // blanks and 25 bytes, again 77. Four lines hold 22 + 3 * 25 = 97 bytes, and the fifth holds
    // the last 3.
    EXPECT_EQ(lines, 5u);
    RegFile file =
        RegFile::Parse(std::string("REGEDIT4\r\n\r\n[") + kKey + "]\r\n" + line + "\r\n");
    // The outer parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(file.Value(kKey, "Blob"), (RegValue{RegType::Binary, data}));
}

// A line that names the value but whose data this reader does not understand is no value, and
// the save replaces it instead of adding a second line. A line without "=" names no value.
TEST(RegValueLine, ALineItDoesNotUnderstandIsReplacedBySaving) {
    // Each line has a complete name and an equals sign, which is enough for SetValue to take it as
    // Path's own line.
    const char* replaced[] = {
        "\"Path\"=\"unterminated",
        "\"Path\"=\"bad \\q escape\"",
        "\"Path\"=\"dangling \\",
        "\"Path\"=hex:0,1",
        "\"Path\"=hex:zz",
        "\"Path\"=hex(2:00",
        "\"Path\"=strange:00",
        "\"Path\"=dword:123456789",
        "\"Path\"=\"x\" trailing junk",
        "\"Path\"=hex:00,",
        "\"Path\"=",
        "  \"Path\" = - junk",
    };
    for (const char* line : replaced) {
        std::string text =
            std::string("REGEDIT4\n\n[") + kKey + "]\n" + line + "\n\"Type\"=\"0\"\n";
        RegFile file = RegFile::Parse(text);
        EXPECT_FALSE(file.Value(kKey, "Path")) << line;
        ASSERT_OK(file.SetValue(kKey, "Path", Sz("new"))) << line;
        EXPECT_EQ(file.Serialize(),
                  std::string("REGEDIT4\n\n[") + kKey + "]\n\"Path\"=\"new\"\n\"Type\"=\"0\"\n")
            << line;
    }
    // Here the equals sign or one of the name's quotes is missing, so the line belongs to no name
    // and must survive the save.
    const char* kept[] = {"\"Path\"", "\"Path\" junk", "\"Path", "Path=\"x\""};
    for (const char* line : kept) {
        std::string text = std::string("REGEDIT4\n\n[") + kKey + "]\n" + line + "\n";
        RegFile file = RegFile::Parse(text);
        EXPECT_FALSE(file.Value(kKey, "Path")) << line;
        ASSERT_OK(file.SetValue(kKey, "Path", Sz("new"))) << line;
        // The new line goes after the odd one, with the file's own \n break.
        EXPECT_EQ(file.Serialize(), text + "\"Path\"=\"new\"\n") << line;
    }
}

// Found by fuzzing: a stray backslash at the end of a hex line once joined the next line to it,
// even a key header, which then vanished as a key.
TEST(RegValueLine, AContinuationNeverSwallowsAKeyHeaderOrABlankLine) {
    // One dangling backslash stands before a key header and one before a blank line. The key
    // between them must keep its Path, and After must still belong to B, past the blank line.
    const std::string text =
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"Long\"=hex:00,01,\\\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n\"Path\"=\"x\"\n"
        "[HKEY_CURRENT_USER\\B]\n\"Bad\"=hex:00,\\\n\n\"After\"=\"y\"\n";
    RegFile file = RegFile::Parse(text);
    EXPECT_TRUE(file.HasKey(kKey));
    EXPECT_EQ(file.Value(kKey, "Path"), Sz("x"));
    EXPECT_EQ(file.Value("HKEY_CURRENT_USER\\B", "After"), Sz("y"));
    EXPECT_FALSE(
        file.Value("HKEY_CURRENT_USER\\A", "Long"));  // a dangling continuation is no value
    EXPECT_EQ(file.Serialize(), text);
}

}  // namespace
}  // namespace vorsilan
