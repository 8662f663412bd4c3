#include <gtest/gtest.h>

#include "platform/RegFile.h"

namespace vorsilan {
namespace {

constexpr const char* kKey = "HKEY_LOCAL_MACHINE\\Software\\Harvask";

RegValue Sz(const std::string& text) {
    return {REG_SZ, text + '\0'};
}

TEST(RegFile, ReadsEveryValueFormRegeditWrites) {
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
    struct Row {
        const char* name;
        RegValue value;
    } rows[] = {
        {"Path", Sz("c:\\Games\\\"GPL\"")},
        {"path", Sz("c:\\Games\\\"GPL\"")},  // names match without regard to case
        {"Empty", Sz("")},
        {"Count", {REG_DWORD, std::string("\x2a\0\0\0", 4)}},
        {"Blob", {REG_BINARY, "\x01\xff"}},
        {"Expand", {REG_EXPAND_SZ, std::string("%TEMP%\0", 7)}},
        {"Long", {REG_MULTI_SZ, std::string("a\0b\0\0", 5)}},
        {"Spaced", Sz("x")},
        {"", Sz("default")},
        {"NoData", {REG_SZ, ""}},
    };
    for (const Row& row : rows) {
        auto value = file.Value("hkey_local_machine\\software\\HARVASK", row.name);
        ASSERT_TRUE(value.has_value()) << row.name;
        EXPECT_EQ(*value, row.value) << row.name;
    }
    EXPECT_FALSE(file.Value(kKey, "Missing"));
    EXPECT_EQ(file.Serialize(), text);  // parsing alone changes no byte
}

TEST(RegFile, KeysExistByTheirBlockOrOneBelow) {
    RegFile file = RegFile::Parse("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask\\Sub]\n");
    EXPECT_TRUE(file.HasKey("HKEY_LOCAL_MACHINE\\Software\\Harvask\\Sub"));
    EXPECT_TRUE(file.HasKey("hkey_local_machine\\SOFTWARE\\harvask"));
    EXPECT_TRUE(file.HasKey("HKEY_LOCAL_MACHINE\\Software"));
    EXPECT_FALSE(file.HasKey("HKEY_LOCAL_MACHINE\\Soft"));
    EXPECT_FALSE(file.HasKey("HKEY_CURRENT_USER\\Software"));
}

TEST(RegFile, ANewKeyAndValuesGoToTheEnd) {
    RegFile file = RegFile::Parse("");
    file.AddKey(kKey);
    ASSERT_EQ(file.SetValue(kKey, "Path", Sz("c:\\")), std::error_code());
    ASSERT_EQ(file.SetValue(kKey, "Type", Sz("0")), std::error_code());
    EXPECT_EQ(file.Serialize(),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n\"Path\"=\"c:\\\\\"\n"
              "\"Type\"=\"0\"\n");
    file.AddKey(kKey);  // a second time changes nothing
    EXPECT_EQ(RegFile::Parse(file.Serialize()).Value(kKey, "Path"), Sz("c:\\"));
}

TEST(RegFile, ValueReplacedOnItsLineWithItsFirstSpellingAndEverythingElseKept) {
    const std::string before =
        "junk before\r\nREGEDIT4\r\n\r\n; a comment\r\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n"
        "\"PATH\"=\"old\"\r\n\"Bad\"=\"unterminated\r\n\"Type\"=dword:00000001\r\n"
        "this line means nothing\r\n\r\n[HKEY_CURRENT_USER\\Other]\r\n\"Path\"=\"other\"";
    RegFile file = RegFile::Parse(before);
    ASSERT_EQ(file.SetValue(kKey, "Path", Sz("new")), std::error_code());
    ASSERT_EQ(file.SetValue(kKey, "Type", Sz("1")), std::error_code());
    ASSERT_EQ(file.SetValue(kKey, "Added", Sz("")), std::error_code());
    EXPECT_EQ(file.Serialize(),
              "junk before\r\nREGEDIT4\r\n\r\n; a comment\r\n"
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
    ASSERT_EQ(file.SetValue(kKey, "Path", Sz("x")), std::error_code());
    EXPECT_EQ(RegFile::Parse(file.Serialize()).Value(kKey, "Path"), Sz("x"));
}

// Texts and data the quoted form cannot hold must come back exactly through the hex form.
TEST(RegFile, AwkwardValuesRoundTripExactly) {
    const RegValue values[] = {
        Sz("c:\\"),
        Sz("\\\\server\\share\\"),
        Sz("say \"hi\""),
        Sz("trailing spaces   "),
        Sz("  leading"),
        Sz("\xE9\xE1\xFF non-ASCII"),
        Sz("semicolon ; here"),
        Sz("line\r\nbreak"),
        Sz("tab\there"),
        Sz(std::string("embedded\0nul", 12)),
        {REG_SZ, ""},
        {REG_SZ, "no terminator"},
        {REG_EXPAND_SZ, std::string("%HOME%\\x\0", 10)},
        {REG_DWORD, std::string("\x01\x02\x03\x04", 4)},
        {REG_DWORD, "12"},
        {REG_BINARY, std::string("\0\x01\xff", 3)},
        {0x12345678, "abc"},
    };
    for (const RegValue& value : values) {
        RegFile file = RegFile::Parse("");
        file.AddKey(kKey);
        ASSERT_EQ(file.SetValue(kKey, "Name \"q\" \\", value), std::error_code());
        auto back = RegFile::Parse(file.Serialize()).Value(kKey, "name \"Q\" \\");
        ASSERT_TRUE(back.has_value()) << RegFile::ValueLine("n", value);
        EXPECT_EQ(*back, value) << RegFile::ValueLine("n", value);
    }
}

TEST(RegFile, LinesItDoesNotUnderstandAreNoValues) {
    const char* lines[] = {
        "\"Path\"=\"unterminated",
        "\"Path\"=\"bad \\n escape\"",
        "\"Path\"=hex:0,1",
        "\"Path\"=hex:zz",
        "\"Path\"=hex(2:00",
        "\"Path\"=strange:00",
        "\"Path\"=dword:123456789",
        "\"Path\"=\"x\" trailing junk",
        "\"Path\"",
        "\"Path\"=hex:00,",
    };
    for (const char* line : lines) {
        std::string text = std::string("REGEDIT4\n\n[") + kKey + "]\n" + line + "\n";
        RegFile file = RegFile::Parse(text);
        EXPECT_FALSE(file.Value(kKey, "Path")) << line;
        ASSERT_EQ(file.SetValue(kKey, "Path", Sz("new")), std::error_code()) << line;
        std::string after = file.Serialize();
        EXPECT_NE(after.find(std::string("\n") + line + "\n"), std::string::npos) << line;
        EXPECT_EQ(RegFile::Parse(after).Value(kKey, "Path"), Sz("new")) << line;
    }
}

TEST(RegFile, KeyLineWithoutClosingBracketIsNoKey) {
    RegFile file = RegFile::Parse("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask\n");
    EXPECT_FALSE(file.HasKey(kKey));
    file.AddKey(kKey);
    EXPECT_EQ(file.Serialize(),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask\n\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n");
}

// Found by fuzzing: a stray backslash at the end of a hex line once joined the next line to it,
// even a key header, which then vanished as a key.
TEST(RegFile, AContinuationNeverSwallowsAKeyHeaderOrABlankLine) {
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
