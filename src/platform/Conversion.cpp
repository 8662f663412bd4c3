/*
 * Converts between text and 32-bit integers. StrToInt skips leading spaces, then lets the prefix
 * choose the hexadecimal or the decimal reading. Both end in ThrowNotAnInteger on bad input, which
 * quotes the text as it was passed in, spaces included.
 */
#include "Conversion.h"

#include <cstdint>

#include "Exception.h"
#include "TextUtil.h"

namespace vorsilan {
namespace {

[[noreturn]] void ThrowNotAnInteger(std::string_view text) {
    throw EConvertError(Format("'%s' is not a valid integer value", text));
}

// Length of the hexadecimal prefix at the start of text, 0 when there is none.
std::size_t HexPrefixLength(std::string_view text) {
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) return 1;
    if (text.starts_with("0x") || text.starts_with("0X")) return 2;
    return 0;
}

}  // namespace

int StrToInt(std::string_view text) {
    std::string_view rest = text;
    while (rest.starts_with(' ')) rest.remove_prefix(1);

    if (std::size_t prefix = HexPrefixLength(rest); prefix > 0) {
        std::string_view digits = rest.substr(prefix);
        if (digits.empty()) ThrowNotAnInteger(text);
        std::uint32_t value = 0;
        int significant = 0;
        for (char c : digits) {
            int digit = HexDigitValue(c);
            if (digit < 0) ThrowNotAnInteger(text);
            if (value == 0 && digit == 0) continue;  // leading zeros are not significant
            // Counting starts at the first nonzero digit, so "$0000000012" passes and gives 18.
            // Eight digits fill the 32 bits exactly, so the unsigned value cannot overflow.
            if (++significant > 8) ThrowNotAnInteger(text);
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        return static_cast<int>(value);  // two's complement: FFFFFFFF is -1
    }

    bool negative = false;
    if (rest.starts_with('+') || rest.starts_with('-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) ThrowNotAnInteger(text);
    // The negative range reaches one further: "-2147483648" passes, "2147483648" throws. The check
    // after each digit stops the 64-bit sum long before it could overflow, however long the text
    // is.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') ThrowNotAnInteger(text);
        value = value * 10 + (c - '0');
        if (value > limit) ThrowNotAnInteger(text);
    }
    return static_cast<int>(negative ? -value : value);
}

std::string IntToStr(int value) {
    return std::to_string(value);
}

}  // namespace vorsilan
