#include <gtest/gtest.h>

#include "platform/TextUtil.h"

namespace vorsilan {
namespace {

TEST(Format, ReplacesTheFirstPlaceholderVerbatim) {
    EXPECT_EQ(Format("Failed to create key %s", "\\Software\\Harvask"),
              "Failed to create key \\Software\\Harvask");
    EXPECT_EQ(Format("'%s' is %s", "%s"), "'%s' is %s");
    EXPECT_EQ(Format("no placeholder", "x"), "no placeholder");
}

// Names compare as Windows compares them for plain ASCII: bytes above 0x7F only as they are.
TEST(EqualsIgnoringAsciiCase, FoldsAsciiLettersOnly) {
    struct Row {
        const char* a;
        const char* b;
        bool equal;
    } rows[] = {
        {"", "", true},
        {"Software\\Harvask", "SOFTWARE\\harvask", true},
        {"net_mdm_client_send_every", "NET_MDM_CLIENT_SEND_EVERY", true},
        {"Path", "Pat", false},
        {"@", "`", false},  // the neighbours of the letters stay apart
        {"[", "{", false},
        {"J\xC3\xBC", "J\xC3\x9C", false},  // no folding beyond ASCII
        {"\xC4", "\xE4", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(EqualsIgnoringAsciiCase(row.a, row.b), row.equal) << row.a << " / " << row.b;
}

TEST(HexDigitValue, EitherCaseAndNothingElse) {
    const std::string lower = "0123456789abcdef", upper = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(HexDigitValue(lower[i]), i) << lower[i];
        EXPECT_EQ(HexDigitValue(upper[i]), i) << upper[i];
    }
    for (char c : {'g', 'G', '/', ':', '@', '`', ' ', '\0', '\xB0'})
        EXPECT_EQ(HexDigitValue(c), -1) << static_cast<int>(c);
}

}  // namespace
}  // namespace vorsilan
