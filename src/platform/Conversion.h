#pragma once

#include <string>
#include <string_view>

namespace vorsilan {

// Converts text to a 32-bit integer.
// Accepts, after any number of leading spaces (spaces only, not tabs), either decimal digits with
// an optional "+" or "-" (range -2147483648 ... 2147483647), or one of the prefixes "$", "x", "X",
// "0x", "0X" followed by hexadecimal digits without a sign (at most 8 significant digits;
// 80000000 ... FFFFFFFF come out negative). Nothing may follow the digits.
// Throws EConvertError "'<text>' is not a valid integer value" for anything else, empty included.
int StrToInt(std::string_view text);

// Plain decimal, with a leading "-" for negatives.
std::string IntToStr(int value);

}  // namespace vorsilan
