#pragma once

#include <cstdint>
#include <string>

namespace vorsilan {

// A registry value's type, numbered as on Windows (RegType::Sz is the system's REG_SZ, and so
// on). A value may have any other number as its type, which is kept as it is.
enum class RegType : std::uint32_t {
    None = 0,
    Sz = 1,
    ExpandSz = 2,
    Binary = 3,
    Dword = 4,
    MultiSz = 7,
};

// A value as the accessor sees it. The text types (Sz, ExpandSz, MultiSz) hold UTF-8 text with
// its NULs (an Sz text carries its terminating NUL); every other type holds its raw bytes.
// Bytes of a text that are no valid UTF-8 are carried in UTF-16 as the lone surrogates
// U+DC80..U+DCFF, so that they too come back exactly.
struct RegValue {
    RegType type = RegType::None;
    std::string data;
    bool operator==(const RegValue&) const = default;
};

// The text types: their data is text, which a registry export's hex form holds in the file's
// encoding and Windows in UTF-16.
constexpr bool IsRegTextType(RegType type) {
    return type == RegType::Sz || type == RegType::ExpandSz || type == RegType::MultiSz;
}

}  // namespace vorsilan
