/*
 * Pins down how the bytes of a registry export become UTF-8 text and how that text becomes bytes
 * again. The first tests call the conversion functions directly, with tables of input bytes and
 * expected text. The last one parses whole documents with RegFile and looks values up by key and
 * name, so it also covers escapes and hex data. Expected strings are spelled as byte escapes, and
 * those that contain a NUL pass an explicit length, since a plain literal would end at it.
 */
#include <gtest/gtest.h>

#include "platform/RegFile.h"
#include "platform/RegText.h"
#include "support/Utf16.h"

namespace vorsilan {
namespace {

// RegFile wants the root spelled out in the path, as it stands between the brackets of a section
// line.
constexpr const char* kKey = "HKEY_LOCAL_MACHINE\\Software\\Harvask";

// The data of a string value includes its terminating NUL, so an expected value without it would
// not compare equal.
RegValue Sz(const std::string& text) {
    return {RegType::Sz, text + '\0'};
}

using test::Regedit5Bytes;

// Puts the UTF-16LE byte-order mark before units that are already in little-endian bytes. Units
// with a zero byte must come in as a std::string with a length.
std::string Bom(std::string_view units) {
    return "\xFF\xFE" + std::string(units);
}

// How a file's bytes read as text: the encoding taken, the text, and whether the text gives
// back exactly these bytes (which a file must, to be edited).
TEST(RegText, DecodesAFileInTheEncodingItsBytesSay) {
    // Without a UTF-16LE mark, bytes that are valid UTF-8 throughout are taken as such, and one
    // bad sequence (overlong, cut, a surrogate) turns the whole text to Windows-1252. Its
    // undefined bytes become the control character of the same number, 81 giving C2 81, so they
    // survive a save. In UTF-16LE a pair is joined, D83D DE00 giving U+1F600, while a lone D800 is
    // kept as ED A0 80.
    struct Row {
        const char* what;
        std::string bytes;
        RegEncoding encoding;
        std::string text;
        // False where re-encoding cannot restore the input. The lone low surrogate DCFC stands for
        // the raw byte FC and goes back to DCFC, but DCC3 DCA9 yields C3 A9, which now reads as
        // one character and would be written as the single unit 00E9. A dangling last byte is
        // dropped, so it is lost too.
        bool exact = true;
    } rows[] = {
        {"empty", "", RegEncoding::Utf8, ""},
        {"ASCII", "REGEDIT4\r\n", RegEncoding::Utf8, "REGEDIT4\r\n"},
        {"UTF-8", "J\xC3\xBC \xF0\x9F\x8E\xAE", RegEncoding::Utf8, "J\xC3\xBC \xF0\x9F\x8E\xAE"},
        {"Windows-1252", "J\xFC", RegEncoding::Windows1252, "J\xC3\xBC"},
        {"its high half and undefined bytes", "\x80\x81\x8D\x8F\x90\x9D\x9F\xA0\xFF",
         RegEncoding::Windows1252,
         "\xE2\x82\xAC\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\xC5\xB8\xC2\xA0\xC3\xBF"},
        {"overlong UTF-8", "\xC0\x80", RegEncoding::Windows1252, "\xC3\x80\xE2\x82\xAC"},
        {"a surrogate in UTF-8", "\xED\xA0\x80", RegEncoding::Windows1252,
         "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", RegEncoding::Windows1252,
         "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
        {"cut UTF-8", "\xE6\x97", RegEncoding::Windows1252, "\xC3\xA6\xE2\x80\x94"},
        {"big-endian mark", std::string("\xFE\xFF\0R", 4), RegEncoding::Windows1252,
         std::string("\xC3\xBE\xC3\xBF\0R", 6)},
        {"UTF-16LE", Bom(std::string("A\0\xE9\0", 4)), RegEncoding::Utf16Le, "A\xC3\xA9"},
        {"mark alone", Bom(""), RegEncoding::Utf16Le, ""},
        {"a pair", Bom(std::string("\x3D\xD8\x00\xDE", 4)), RegEncoding::Utf16Le,
         "\xF0\x9F\x98\x80"},
        {"a high and a low surrogate", Bom(std::string("\x00\xD8\x00\xDC", 4)),
         RegEncoding::Utf16Le, "\xF0\x90\x80\x80"},
        {"lone high at the end", Bom(std::string("\x00\xD8", 2)), RegEncoding::Utf16Le,
         "\xED\xA0\x80"},
        {"lone high before a character",
         Bom(std::string("\x00\xD8"
                         "A\0",
                         4)),
         RegEncoding::Utf16Le,
         "\xED\xA0\x80"
         "A"},
        {"lone low", Bom(std::string("\x00\xDC", 2)), RegEncoding::Utf16Le, "\xED\xB0\x80"},
        {"a byte that is no UTF-8", Bom("\xFC\xDC"), RegEncoding::Utf16Le, "\xFC"},
        {"bytes that are UTF-8 together", Bom("\xC3\xDC\xA9\xDC"), RegEncoding::Utf16Le, "\xC3\xA9",
         false},
        {"a dangling byte", Bom(std::string("A\0B", 3)), RegEncoding::Utf16Le, "A", false},
    };
    for (const Row& row : rows) {
        RegDecodedText decoded = DecodeRegText(row.bytes);
        EXPECT_EQ(decoded.encoding, row.encoding) << row.what;
        EXPECT_EQ(decoded.text, row.text) << row.what;
        EXPECT_EQ(decoded.exact, row.exact) << row.what;
        // Rows that are not exact have no way back to their bytes, so only the others are encoded
        // again.
        if (row.exact) {
            EXPECT_EQ(EncodeRegText(decoded.text, decoded.encoding), row.bytes) << row.what;
        }
    }
}

// Every byte of an 8-bit file comes back alone.
TEST(RegText, EveryByteComesBackThroughWindows1252) {
    for (int byte = 0; byte < 256; ++byte) {
        std::string bytes(1, static_cast<char>(byte));
        // The five bytes Windows-1252 leaves undefined need a character of their own too, or two
        // bytes would meet in one character and the way back would be ambiguous.
        EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(bytes)), bytes) << byte;
    }
    // What Windows-1252 has no byte for, a save never asks of it; it would be a "?".
    EXPECT_EQ(Utf8ToWindows1252("\xD0\x9F \xFF x"), "? ? x");
}

// hex(1), hex(2) and hex(7) hold text in the file's encoding; other types hold their bytes.
TEST(RegText, TextValuesInHexFormFollowTheFilesEncoding) {
    // The same bytes read differently by file. In a UTF-8 file 4A FC 00 is no UTF-8 and falls back
    // to Windows-1252, giving a u-umlaut; in a Windows-1252 file C3 BC is two characters, with no
    // attempt at UTF-8. An odd last byte in UTF-16LE is dropped.
    struct Row {
        std::string bytes;
        RegEncoding encoding;
        std::string text;
    } rows[] = {
        {std::string("J\0\xFC\0\0\0", 6), RegEncoding::Utf16Le, std::string("J\xC3\xBC\0", 4)},
        {std::string("J\0\xFC", 3), RegEncoding::Utf16Le, "J"},
        {std::string("J\xC3\xBC\0", 4), RegEncoding::Utf8, std::string("J\xC3\xBC\0", 4)},
        {std::string("J\xFC\0", 3), RegEncoding::Utf8, std::string("J\xC3\xBC\0", 4)},
        {std::string("J\xC3\xBC\0", 4), RegEncoding::Windows1252,
         std::string("J\xC3\x83\xC2\xBC\0", 6)},
    };
    for (const Row& row : rows) EXPECT_EQ(HexBytesToText(row.bytes, row.encoding), row.text);
    // Two characters give exactly four bytes: no terminator is added, so a caller that wants one
    // must have it in the text.
    EXPECT_EQ(TextToHexBytes("J\xC3\xBC", RegEncoding::Utf16Le), std::string("J\0\xFC\0", 4));
    EXPECT_EQ(TextToHexBytes("Jx", RegEncoding::Utf8), "Jx");
    EXPECT_EQ(TextToHexBytes("Jx", RegEncoding::Windows1252), "Jx");
}

// Through the document: files in each encoding read as their writers meant.

// What regedit writes must read back exactly: Wine's 5.00 export (UTF-16LE, its \n and \r
// escapes), and REGEDIT4 in Windows-1252 (Wine's export under a UTF-8 or C locale) or in UTF-8
// (the stores written by this program so far).
TEST(RegText, ReadsBothFormatsInEveryEncoding) {
    const std::string body =
        "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n"
        "\"Latin\"=\"C:\\\\Spiele\\\\J\xC3\xBCrgen\"\r\n"
        "\"Cyrillic\"=\"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\"\r\n"
        "\"Cjk\"=\"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\"\r\n"
        "\"Escapes\"=\"C:\\\\a\\nb\\rc\\0d\"\r\n"
        "\"Expand\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00\r\n\r\n";
    // The body is UTF-8 here and becomes UTF-16LE only in Regedit5Bytes, which is why its hex(2)
    // data has two bytes for each character.
    RegFile unicode =
        RegFile::Parse(Regedit5Bytes("Windows Registry Editor Version 5.00\r\n\r\n" + body));
    EXPECT_EQ(unicode.TextEncoding(), RegFile::Encoding::Utf16Le);
    struct Row {
        const char* name;
        RegValue value;
    } rows[] = {
        {"Latin", Sz("C:\\Spiele\\J\xC3\xBCrgen")},
        {"Cyrillic", Sz("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82")},
        {"Cjk", Sz("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E")},
        {"Escapes", Sz(std::string("C:\\a\nb\rc\0d", 10))},
        {"Expand", {RegType::ExpandSz, std::string("%HOME%\0", 7)}},
    };
    // The 14 hex bytes of "Expand" must come out as the seven bytes of "%HOME%" and its NUL, with
    // the reference left unexpanded.
    for (const Row& row : rows) EXPECT_EQ(unicode.Value(kKey, row.name), row.value) << row.name;

    // The single byte FC is no valid UTF-8, which is what makes this file Windows-1252. The hex(2)
    // data then follows the same encoding.
    const std::string latin1252 =
        "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n"
        "\"Latin\"=\"C:\\\\Spiele\\\\J\xFCrgen \x80\x81\"\r\n"
        "\"Expand\"=hex(2):4a,fc,00\r\n";
    RegFile ansi = RegFile::Parse(latin1252);
    EXPECT_EQ(ansi.TextEncoding(), RegFile::Encoding::Windows1252);
    EXPECT_EQ(ansi.Value(kKey, "Latin"), Sz("C:\\Spiele\\J\xC3\xBCrgen \xE2\x82\xAC\xC2\x81"));
    EXPECT_EQ(ansi.Value(kKey, "Expand"), (RegValue{RegType::ExpandSz, {"J\xC3\xBC\0", 4}}));
    // A document that was not changed gives back its bytes, including 81, which has no character
    // in Windows-1252.
    EXPECT_EQ(ansi.Serialize(), latin1252);

    // Only the raw bytes decide the encoding: hex digits are ASCII, so the fc in "Wine" does not
    // stop the file from being UTF-8. "Old" and "Wine" hold different bytes for the same text, and
    // both must read alike.
    RegFile utf8 = RegFile::Parse(
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n\"Latin\"=\"J\xC3\xBCrgen\"\n"
        "\"Old\"=hex(1):4a,c3,bc,00\n\"Wine\"=hex(1):4a,fc,00\n");
    EXPECT_EQ(utf8.TextEncoding(), RegFile::Encoding::Utf8);
    EXPECT_EQ(utf8.Value(kKey, "Latin"), Sz("J\xC3\xBCrgen"));
    EXPECT_EQ(utf8.Value(kKey, "Old"), Sz("J\xC3\xBC"));
    EXPECT_EQ(utf8.Value(kKey, "Wine"), Sz("J\xC3\xBC"));
}

}  // namespace
}  // namespace vorsilan
