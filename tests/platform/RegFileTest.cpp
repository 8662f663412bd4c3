#include <gtest/gtest.h>

#include "platform/RegFile.h"
#include "support/Utf16.h"

namespace vorsilan {
namespace {

constexpr const char* kKey = "HKEY_LOCAL_MACHINE\\Software\\Harvask";

// Edits report failure as an error code; these expect success.
#define ASSERT_OK(call) ASSERT_EQ(call, std::error_code())
#define EXPECT_OK(call) EXPECT_EQ(call, std::error_code())

RegValue Sz(const std::string& text) {
    return {RegType::Sz, text + '\0'};
}

using test::Regedit5Bytes;

constexpr const char* kSignature5 = "Windows Registry Editor Version 5.00\r\n\r\n";

TEST(RegFile, KeysExistByTheirBlockOrOneBelow) {
    RegFile file = RegFile::Parse("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask\\Sub]\n");
    EXPECT_TRUE(file.HasKey("HKEY_LOCAL_MACHINE\\Software\\Harvask\\Sub"));
    EXPECT_TRUE(file.HasKey("hkey_local_machine\\SOFTWARE\\harvask"));
    EXPECT_TRUE(file.HasKey("HKEY_LOCAL_MACHINE\\Software"));
    EXPECT_FALSE(file.HasKey("HKEY_LOCAL_MACHINE\\Soft"));
    EXPECT_FALSE(file.HasKey("HKEY_CURRENT_USER\\Software"));
}

TEST(RegFile, ANewStoreIsA500ExportWithTheKeyAndValuesAtTheEnd) {
    RegFile file = RegFile::Parse("");
    EXPECT_TRUE(file.IsEditable());
    EXPECT_EQ(file.Serialize(), "") << "an untouched new store stays empty";
    ASSERT_OK(file.AddKey(kKey));
    ASSERT_OK(file.SetValue(kKey, "Path", Sz("C:\\Spiele\\J\xC3\xBCrgen")));
    ASSERT_OK(file.SetValue(kKey, "Type", Sz("0")));
    EXPECT_EQ(file.Serialize(),
              Regedit5Bytes(std::string(kSignature5) +
                            "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n"
                            "\"Path\"=\"C:\\\\Spiele\\\\J\xC3\xBCrgen\"\r\n\"Type\"=\"0\"\r\n"));
    EXPECT_OK(file.AddKey(kKey));  // a second time changes nothing
    EXPECT_EQ(RegFile::Parse(file.Serialize()).Value(kKey, "Path"),
              Sz("C:\\Spiele\\J\xC3\xBCrgen"));
}

TEST(RegFile, ValueReplacedOnItsLineWithItsFirstSpellingAndEverythingElseKept) {
    const std::string before =
        "REGEDIT4\r\njunk before\r\n\r\n; a comment\r\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n"
        "\"PATH\"=\"old\"\r\n\"Bad\"=\"unterminated\r\n\"Type\"=dword:00000001\r\n"
        "this line means nothing\r\n\r\n[HKEY_CURRENT_USER\\Other]\r\n\"Path\"=\"other\"";
    RegFile file = RegFile::Parse(before);
    ASSERT_OK(file.SetValue(kKey, "Path", Sz("new")));
    ASSERT_OK(file.SetValue(kKey, "Type", Sz("1")));
    ASSERT_OK(file.SetValue(kKey, "Added", Sz("")));
    EXPECT_EQ(file.Serialize(),
              "REGEDIT4\r\njunk before\r\n\r\n; a comment\r\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n"
              "\"PATH\"=\"new\"\r\n\"Bad\"=\"unterminated\r\n\"Type\"=\"1\"\r\n"
              "this line means nothing\r\n\"Added\"=\"\"\r\n\r\n[HKEY_CURRENT_USER\\Other]\r\n"
              "\"Path\"=\"other\"");
}

TEST(RegFile, SetValueNeedsAnExistingKey) {
    RegFile file = RegFile::Parse("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask\\Sub]\n");
    EXPECT_EQ(file.SetValue("HKEY_LOCAL_MACHINE\\Nowhere", "Path", Sz("x")),
              std::errc::no_such_file_or_directory);
    EXPECT_EQ(file.SetValue(kKey, "Bad\nName", Sz("x")), std::errc::invalid_argument);
    // A key known only from one below it gets a block of its own.
    ASSERT_OK(file.SetValue(kKey, "Path", Sz("x")));
    EXPECT_EQ(RegFile::Parse(file.Serialize()).Value(kKey, "Path"), Sz("x"));
}

// Texts and data the quoted form cannot hold must come back exactly through the hex form, in
// a new store and in REGEDIT4 files of either 8-bit encoding (which may turn into 5.00 files).
TEST(RegFile, AwkwardValuesRoundTripExactly) {
    const RegValue values[] = {
        Sz("c:\\"),
        Sz("\\\\server\\share\\"),
        Sz("say \"hi\""),
        Sz("trailing spaces   "),
        Sz("  leading"),
        Sz("C:\\Spiele\\J\xC3\xBCrgen \xD0\x9F\xD1\x80\xD0\xB8 \xE6\x97\xA5\xE6\x9C\xAC "
           "\xF0\x9F\x8E\xAE"),
        Sz("\xE9\xE1\xFF no UTF-8"),
        Sz("\xED\xA0\x80\x80 \xED\xB2\x80 \xED\xA0\x80 surrogate forms"),
        Sz("semicolon ; here"),
        Sz("line\r\nbreak"),
        Sz("tab\there"),
        Sz(std::string("embedded\0nul", 12)),
        Sz(std::string(100000, 'x')),
        {RegType::Sz, ""},
        {RegType::Sz, "no terminator"},
        {RegType::ExpandSz, std::string("%HOME%\\x\0", 10)},
        {RegType::MultiSz, std::string("J\xC3\xBCrgen\0\xE6\x97\xA5\0\0", 13)},
        {RegType::Dword, std::string("\x01\x02\x03\x04", 4)},
        {RegType::Dword, "12"},
        {RegType::Binary, std::string("\0\x01\xff", 3)},
        {RegType::Binary, std::string(300, '\xAB')},
        {RegType{0x12345678}, "abc"},
    };
    const std::string starts[] = {
        "",
        "REGEDIT4\r\n\r\n",
        "REGEDIT4\n\n; J\xFCrgen\n",
        "REGEDIT4\n\n; J\xC3\xBCrgen\n",
    };
    for (const std::string& start : starts) {
        for (const RegValue& value : values) {
            RegFile file = RegFile::Parse(start);
            ASSERT_OK(file.AddKey(kKey));
            ASSERT_OK(file.SetValue(kKey, "Name \"q\" \\", value));
            RegFile back = RegFile::Parse(file.Serialize());
            auto read = back.Value(kKey, "name \"Q\" \\");
            std::string line = RegFile::ValueLine("n", value).substr(0, 80);
            ASSERT_TRUE(read.has_value()) << line;
            EXPECT_EQ(*read, value) << line;
            EXPECT_EQ(back.Serialize(), file.Serialize()) << line;
        }
    }
}

// regedit's import sets every line in turn, so the last line for a name counts, over every
// block of the key; a line it skips (not understood) changes nothing, "=-" deletes the value.
TEST(RegFile, OfSeveralLinesForAValueTheLastCounts) {
    struct Row {
        const char* lines;  // the key's blocks
        std::optional<RegValue> read;
        const char* saved;  // the blocks after saving "Path" = "new"
    } rows[] = {
        {"[K]\n\"Path\"=\"one\"\n\"path\"=\"two\"\n", Sz("two"),
         "[K]\n\"Path\"=\"one\"\n\"path\"=\"new\"\n"},
        {"[K]\n\"Path\"=\"one\"\n\"Path\"=\"bad \\q\"\n", Sz("one"),
         "[K]\n\"Path\"=\"one\"\n\"Path\"=\"new\"\n"},
        {"[K]\n\"Path\"=\"one\"\n\"Path\"=-\n", std::nullopt,
         "[K]\n\"Path\"=\"one\"\n\"Path\"=\"new\"\n"},
        {"[K]\n\"Path\"=-\n\"Path\"=\"two\"\n", Sz("two"), "[K]\n\"Path\"=-\n\"Path\"=\"new\"\n"},
        {"[K]\n\"Path\"=\"one\"\n\n[k]\n\"Path\"=hex(2):41,00\n",
         RegValue{RegType::ExpandSz, {"A\0", 2}},
         "[K]\n\"Path\"=\"one\"\n\n[k]\n\"Path\"=\"new\"\n"},
        {"[K]\n\"Type\"=\"0\"\n\n[K]\n\"Other\"=\"x\"\n", std::nullopt,
         "[K]\n\"Type\"=\"0\"\n\"Path\"=\"new\"\n\n[K]\n\"Other\"=\"x\"\n"},
    };
    for (const Row& row : rows) {
        RegFile file = RegFile::Parse(std::string("REGEDIT4\n\n") + row.lines);
        EXPECT_EQ(file.Value("K", "Path"), row.read) << row.lines;
        ASSERT_OK(file.SetValue("K", "Path", Sz("new"))) << row.lines;
        EXPECT_EQ(file.Serialize(), std::string("REGEDIT4\n\n") + row.saved) << row.lines;
    }
}

TEST(RegFile, ValueNamesAreThoseTheKeyHasInTheirFirstSpelling) {
    struct Row {
        const char* lines;  // the key's blocks
        std::vector<std::string> names;
    } rows[] = {
        {"[K]\n\"Path\"=\"one\"\n\"Type\"=\"0\"\n", {"Path", "Type"}},
        {"[K]\n\"Path\"=\"one\"\n\"PATH\"=\"two\"\n", {"Path"}},
        {"[K]\n\"Path\"=\"one\"\n\"Type\"=\"0\"\n\"path\"=-\n", {"Type"}},
        {"[K]\n\"Path\"=-\n\"Type\"=\"0\"\n\"path\"=\"two\"\n", {"Path", "Type"}},
        {"[K]\n\"Type\"=\"0\"\n\n[k]\n\"New\"=dword:00000001\n", {"Type", "New"}},
        {"[K]\n\"Odd\"=bad\n@=\"default\"\n", {""}},
        {"[K\\Sub]\n\"Path\"=\"one\"\n", {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RegFile::Parse(std::string("REGEDIT4\n\n") + row.lines).ValueNames("K"),
                  row.names)
            << row.lines;
}

// A save keeps the file's format, encoding and line breaks and every line it does not write.
TEST(RegFile, SavingKeepsTheFormatAndEveryOtherLine) {
    const std::string before =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n"
        "\"Path\"=\"C:\\\\a\\nb\"\r\n; \xE6\x97\xA5\r\n\"Type\"=\"1\"\r\n\r\n"
        "[HKEY_CURRENT_USER\\Other]\r\n\"Path\"=\"\xD0\x9F\"\r\n\r\n";
    RegFile unicode = RegFile::Parse(Regedit5Bytes(before));
    ASSERT_OK(unicode.SetValue(kKey, "Path", Sz("\xD0\x9F\xD1\x83\xD1\x82\xD1\x8C")));
    EXPECT_EQ(unicode.Serialize(),
              Regedit5Bytes(
                  "Windows Registry Editor Version 5.00\r\n\r\n"
                  "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n"
                  "\"Path\"=\"\xD0\x9F\xD1\x83\xD1\x82\xD1\x8C\"\r\n; \xE6\x97\xA5\r\n"
                  "\"Type\"=\"1\"\r\n\r\n[HKEY_CURRENT_USER\\Other]\r\n\"Path\"=\"\xD0\x9F\"\r\n"
                  "\r\n"));

    const std::string ansi =
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n"
        "\"Path\"=\"x\"\n; J\xFCrgen\n";
    RegFile file = RegFile::Parse(ansi);
    ASSERT_OK(file.SetValue(kKey, "Path", Sz("C:\\Games\\GPL\\")));
    ASSERT_OK(file.SetValue(kKey, "Type", Sz("a\tb")));
    EXPECT_EQ(file.Serialize(),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n"
              "\"Path\"=\"C:\\\\Games\\\\GPL\\\\\"\n; J\xFCrgen\n\"Type\"=hex(1):61,09,62,00\n");
}

// An 8-bit file is read in whatever code page regedit runs in, so only ASCII goes in exactly.
// Any other text turns the file into the 5.00 export regedit would write of it: same lines,
// UTF-16LE, the 5.00 signature, text values in hex form re-encoded; every value reads the same.
TEST(RegFile, TextAREGEDIT4FileCannotHoldTurnsItIntoA500Export) {
    struct Row {
        const char* before;
        const char* name;
        RegValue value;
        const char* after;  // the 5.00 text, in UTF-8
    } rows[] = {
        {"REGEDIT4\r\n\r\n[K]\r\n\"Path\"=\"C:\\\\J\xFCrgen\"\r\n\"Exp\"=hex(2):4a,fc,00\r\n; "
         "\xFC\r\n"
         "\"Bin\"=hex:fc\r\n",
         "Path", Sz("\xD0\x9F"),
         "Windows Registry Editor Version 5.00\r\n\r\n[K]\r\n\"Path\"=\"\xD0\x9F\"\r\n"
         "\"Exp\"=hex(2):4a,00,fc,00,00,00\r\n; \xC3\xBC\r\n\"Bin\"=hex:fc\r\n"},
        {"REGEDIT4\n\n[K]\n\"Path\"=\"J\xC3\xBCrgen\"\n\"Type\"=\"0\"\n", "Path",
         Sz("J\xC3\xBCrgen"),
         "Windows Registry Editor Version 5.00\n\n[K]\n\"Path\"=\"J\xC3\xBCrgen\"\n"
         "\"Type\"=\"0\"\n"},
        {"REGEDIT4\n\n[K]\n", "J\xC3\xBC", Sz("x"),
         "Windows Registry Editor Version 5.00\n\n[K]\n\"J\xC3\xBC\"=\"x\"\n"},
        // Taking the last Windows-1252 byte out would leave UTF-8 that the next reading
        // would take the hex text for.
        {"REGEDIT4\n\n[K]\n\"Path\"=\"J\xFCrgen\"\n\"Old\"=hex(1):c3,a9,00\n", "Path", Sz("x"),
         "Windows Registry Editor Version 5.00\n\n[K]\n\"Path\"=\"x\"\n"
         "\"Old\"=\"\xC3\x83\xC2\xA9\"\n"},
    };
    for (const Row& row : rows) {
        RegFile file = RegFile::Parse(row.before);
        RegFile unedited = RegFile::Parse(row.before);
        ASSERT_OK(file.SetValue("K", row.name, row.value)) << row.before;
        EXPECT_EQ(file.Serialize(), Regedit5Bytes(row.after)) << row.before;
        RegFile back = RegFile::Parse(file.Serialize());
        EXPECT_EQ(back.Value("K", row.name), row.value);
        for (const char* other : {"Exp", "Bin", "Type", "Old"})
            EXPECT_EQ(back.Value("K", other), unedited.Value("K", other)) << other;
    }
    // ASCII in a Windows-1252 file that stays one keeps the file as it is.
    RegFile plain = RegFile::Parse("REGEDIT4\n\n[K]\n\"Path\"=\"J\xFCrgen\"\n");
    ASSERT_OK(plain.SetValue("K", "Path", Sz("x")));
    EXPECT_EQ(plain.Serialize(), "REGEDIT4\n\n[K]\n\"Path\"=\"x\"\n");
}

// regedit imports nothing from a file without its signature on the first line; such a file,
// or one whose bytes would not come back as they are, is never edited.
TEST(RegFile, AFileInNeitherFormatIsNeverEdited) {
    const std::string texts[] = {
        "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n\"Path\"=\"x\"\n",
        "junk\nREGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n",
        "REGEDIT 4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n",
        "REGEDIT4 \n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n",
        "REGEDIT\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n",
        "\xEF\xBB\xBFREGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n",
        "\n",
        "\xFF\xFE",
        "\xFF\xFE" + test::Utf16Le("REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n") + "x",
        "\xFF\xFE" + test::Utf16Le("Windows Registry Editor Version 5.00\r\n[X]\r\n") +
            "\xC3\xDC\xA9\xDC",
        "\xFE\xFF" + std::string("\0R\0E\0G\0E\0D\0I\0T\0004", 16),
        test::Utf16Le("Windows Registry Editor Version 5.00\r\n"),
        "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n",  // the control case
    };
    for (const std::string& text : texts) {
        RegFile file = RegFile::Parse(text);
        bool control = &text == &texts[std::size(texts) - 1];
        EXPECT_EQ(file.IsEditable(), control) << text;
        EXPECT_EQ(file.HasKey(kKey), control) << text;
        if (control) continue;
        EXPECT_EQ(file.AddKey(kKey), std::errc::illegal_byte_sequence) << text;
        EXPECT_EQ(file.SetValue(kKey, "Path", Sz("y")), std::errc::illegal_byte_sequence) << text;
        EXPECT_EQ(file.Serialize(), text);
    }
    EXPECT_TRUE(RegFile::Parse(" \tREGEDIT4\n[K]\n").HasKey("K")) << "blanks before it are fine";
    EXPECT_TRUE(RegFile::Parse("Windows Registry Editor Version 5.00\n[K]\n").HasKey("K"));
    EXPECT_TRUE(RegFile::Parse("\xFF\xFE" + test::Utf16Le("REGEDIT4\n[K]\n")).HasKey("K"));
}

// The reported cases, each read and saved exactly.
TEST(RegFile, TheReportedExportsReadAndSaveExactly) {
    // Wine's REGEDIT4 export of a Latin folder: Windows-1252.
    RegFile latin = RegFile::Parse(std::string("REGEDIT4\r\n\r\n[") + kKey +
                                   "]\r\n\"Path\"=\"C:\\\\Spiele\\\\J\xFCrgen\"\r\n\r\n");
    EXPECT_EQ(latin.Value(kKey, "Path"), Sz("C:\\Spiele\\J\xC3\xBCrgen"));
    ASSERT_OK(latin.SetValue(kKey, "Path", *latin.Value(kKey, "Path")));
    EXPECT_EQ(RegFile::Parse(latin.Serialize()).Value(kKey, "Path"),
              Sz("C:\\Spiele\\J\xC3\xBCrgen"));
    EXPECT_EQ(latin.Serialize().find("\xEF\xBF\xBD"), std::string::npos);

    // Wine's line break escape; the save replaces that line.
    const std::string escaped = std::string("REGEDIT4\r\n\r\n[") + kKey +
                                "]\r\n\"Path\"=\"C:\\\\a\\nb\"\r\n\"Type\"=\"0\"\r\n\r\n";
    RegFile broken = RegFile::Parse(escaped);
    EXPECT_EQ(broken.Value(kKey, "Path"), Sz("C:\\a\nb"));
    ASSERT_OK(broken.SetValue(kKey, "Path", Sz("C:\\c")));
    EXPECT_EQ(broken.Serialize(), std::string("REGEDIT4\r\n\r\n[") + kKey +
                                      "]\r\n\"Path\"=\"C:\\\\c\"\r\n\"Type\"=\"0\"\r\n\r\n");

    // regedit's default export, 5.00: the key is there, and a save keeps it a 5.00 file.
    const std::string exported =
        Regedit5Bytes(std::string(kSignature5) + "[" + kKey +
                      "]\r\n\"Path\"=\"D:\\\\GPL\"\r\n\"Type\"=\"1\"\r\n\r\n");
    RegFile unicode = RegFile::Parse(exported);
    EXPECT_TRUE(unicode.HasKey(kKey));
    EXPECT_EQ(unicode.Value(kKey, "Path"), Sz("D:\\GPL"));
    ASSERT_OK(unicode.AddKey(kKey));
    ASSERT_OK(unicode.SetValue(kKey, "Path", Sz("E:\\GPL")));
    EXPECT_EQ(unicode.Serialize(),
              Regedit5Bytes(std::string(kSignature5) + "[" + kKey +
                            "]\r\n\"Path\"=\"E:\\\\GPL\"\r\n\"Type\"=\"1\"\r\n\r\n"));
}

TEST(RegFile, KeyLineWithoutClosingBracketIsNoKey) {
    RegFile file = RegFile::Parse("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask\n");
    EXPECT_FALSE(file.HasKey(kKey));
    file.AddKey(kKey);
    EXPECT_EQ(file.Serialize(),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask\n\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n");
}

}  // namespace
}  // namespace vorsilan
