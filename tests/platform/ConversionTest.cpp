/*
 * Pins the number conversions to fixed tables of texts. One table pairs accepted texts with their
 * values; the other lists texts that must raise EConvertError with a message quoting the whole
 * text, spaces included. Converting back to text is checked at zero, around it and at both ends of
 * the 32-bit range.
 */
#include <gtest/gtest.h>

#include "platform/Conversion.h"
#include "platform/Exception.h"
#include "support/ErrorText.h"

namespace vorsilan {
namespace {

struct Accepted {
    const char* text;
    int value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Accepted; without it a failing row is shown as raw bytes.
void PrintTo(const Accepted& row, std::ostream* out) {
    *out << "'" << row.text << "'";
}

class StrToIntAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(StrToIntAccepts, GivesTheValue) {
    EXPECT_EQ(StrToInt(GetParam().text), GetParam().value) << "text: '" << GetParam().text << "'";
}

// Hexadecimal rows fill all 32 bits, so "$80000000" is INT32_MIN, while decimal rows stop at
// 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Table, StrToIntAccepts,
    ::testing::Values(Accepted{"0", 0}, Accepted{"1", 1}, Accepted{"-1", -1}, Accepted{"+1", 1},
                      Accepted{"   1", 1}, Accepted{"007", 7}, Accepted{"$1", 1},
                      Accepted{"0x1", 1}, Accepted{"0X1", 1}, Accepted{"x1", 1}, Accepted{"X1", 1},
                      Accepted{"  $ff", 255}, Accepted{"$Ff", 255},
                      Accepted{"2147483647", 2147483647}, Accepted{"-2147483648", INT32_MIN},
                      Accepted{"-0", 0}, Accepted{"$7FFFFFFF", 2147483647},
                      Accepted{"$80000000", INT32_MIN}, Accepted{"$FFFFFFFF", -1},
                      Accepted{"$000000000001", 1}, Accepted{"0x00000000FFFFFFFE", -2},
                      Accepted{"00000000000000000000042", 42}));

class StrToIntRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToIntRejects, WithTheTextAsRead) {
    std::string text = GetParam();
    EXPECT_EQ(test::ErrorText<EConvertError>([&] { StrToInt(text); }),
              "'" + text + "' is not a valid integer value");
}

// Near misses of the accepted forms: "00x1" has its x one place too late for a prefix, and the
// last row is a full-width digit one, not ASCII.
INSTANTIATE_TEST_SUITE_P(Table, StrToIntRejects,
                         ::testing::Values("", " ", "1 ", "1.0", "\t1", "+", "-", "--1", "+-1",
                                           "1a", "a", "$", "0x", "x", "-$1", "+$1", "$-1",
                                           "$123456789", "0x1G", "2147483648", "-2147483649",
                                           "99999999999999999999", "00x1", "1\n", " 1 ", "0b1",
                                           "$ 1", "１"));

TEST(IntToStr, PlainDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(1), "1");
    EXPECT_EQ(IntToStr(-1), "-1");
    EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
    EXPECT_EQ(IntToStr(INT32_MAX), "2147483647");
}

}  // namespace
}  // namespace vorsilan
