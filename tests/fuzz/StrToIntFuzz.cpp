// The number conversion against a reference written from its rules with 64-bit arithmetic.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Conversion.h"
#include "platform/Exception.h"
#include "support/ErrorText.h"

namespace {

// Empty means the conversion must raise. Only leading spaces are skipped, so a tab or a trailing
// space fails as a non-digit.
std::optional<int64_t> Reference(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string rest = text.substr(i);
    std::size_t prefix = 0;
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X'))
        prefix = 1;
    else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        prefix = 2;
    // The prefix is looked for before any sign, so "-$1" takes the decimal path and fails at "$".
    if (prefix) {
        std::string digits = rest.substr(prefix);
        if (digits.empty()) return std::nullopt;
        for (char c : digits)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        // Leading zeros do not count towards the eight digits: "$000000000001" is 1, "$123456789"
        // is refused. The limit also keeps std::stoll within range.
        std::size_t first = digits.find_first_not_of('0');
        std::string significant = first == std::string::npos ? "" : digits.substr(first);
        if (significant.size() > 8) return std::nullopt;
        int64_t value = significant.empty() ? 0 : std::stoll(significant, nullptr, 16);
        // The upper half wraps to negative, as 32-bit two's complement: FFFFFFFE is 4294967294 -
        // 4294967296 = -2.
        return value >= 0x80000000LL ? value - 0x100000000LL : value;
    }
    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest = rest.substr(1);
    }
    if (rest.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked at each digit, so long input cannot overflow value. 2147483648 itself must pass
        // here because a minus sign makes it valid; the range check below refuses it without one.
        if (value > 2147483648LL) return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < -2147483648LL || value > 2147483647LL) return std::nullopt;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<int64_t> expected = Reference(text);
    std::optional<int64_t> actual;
    // actual stays empty when the conversion raises, so comparing the two optionals catches a
    // wrong number as well as a wrong acceptance or refusal.
    std::string error = vorsilan::test::ErrorText<vorsilan::EConvertError>(
        [&] { actual = vorsilan::StrToInt(text); });
    if (error != vorsilan::test::kNoError && error != "'" + text + "' is not a valid integer value")
        std::abort();
    if (expected != actual) {
        std::fprintf(stderr, "'%s': expected %s, got %s\n", text.c_str(),
                     expected ? std::to_string(*expected).c_str() : "error",
                     actual ? std::to_string(*actual).c_str() : "error");
        std::abort();
    }
    return 0;
}
