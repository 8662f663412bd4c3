/*
 * Checks the ASCII and UTF-8 predicates at their boundaries, then the UTF-16LE conversions as
 * exact inverses in both directions.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/TextEncoding.h"

namespace vorsilan {
namespace {

TEST(TextEncoding, AsciiAndUtf8) {
    EXPECT_TRUE(IsAscii(""));
    // Length 10 counts eight characters, the NUL and 0x7F; without it the string would end at the
    // NUL.
    EXPECT_TRUE(IsAscii(std::string("REGEDIT4\0\x7F", 10)));
    EXPECT_FALSE(IsAscii("J\xC3\xBC"));
    EXPECT_TRUE(IsValidUtf8("J\xC3\xBC \xEF\xBF\xBF \xF4\x8F\xBF\xBF"));
    // E0 9F BF is overlong; ED BF BF would be the surrogate U+DFFF.
    for (const char* bytes : {"\x80", "\xC2", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xBF\xBF",
                              "\xF0\x8F\xBF\xBF", "\xF8\x88\x80\x80\x80", "\xC3\x28"})
        EXPECT_FALSE(IsValidUtf8(bytes)) << bytes;
}

// Every byte, as text, and every UTF-16 unit of a Unicode file comes back alone.
TEST(TextEncoding, EveryByteAndEveryUnitComesBack) {
    for (int byte = 0; byte < 256; ++byte) {
        std::string bytes(1, static_cast<char>(byte));
        EXPECT_EQ(Utf16LeToText(TextToUtf16Le(bytes)), bytes) << byte;
    }
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        // Low byte first: the lone surrogate 0xD800 becomes 00 D8.
        std::string units{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        ASSERT_EQ(TextToUtf16Le(Utf16LeToText(units)), units) << std::hex << unit;
    }
}

}  // namespace
}  // namespace vorsilan
