#pragma once

#include <string>
#include <string_view>

namespace vorsilan::test {

// The tests' own UTF-16LE conversions, written apart from the store's so that a fault in the one
// cannot hide in the other. Test data only: the UTF-8 given must be well-formed.

// UTF-8 text as UTF-16LE bytes, without a byte-order mark.
inline std::string Utf16Le(std::string_view utf8) {
    std::string out;
    auto unit = [&out](unsigned value) {
        out.push_back(static_cast<char>(value & 0xFF));
        out.push_back(static_cast<char>(value >> 8));
    };
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        unsigned code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
        i += length;
        if (code >= 0x10000) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
    return out;
}

// A "Windows Registry Editor Version 5.00" file's bytes as regedit writes them: the byte-order
// mark, then the text in UTF-16LE.
inline std::string Regedit5Bytes(std::string_view utf8) {
    return "\xFF\xFE" + Utf16Le(utf8);
}

// UTF-16 units as UTF-8, a lone surrogate in its three-byte form: every ASCII unit stays the one
// byte it is and no other unit gives an ASCII byte.
inline std::string Utf8FromUnits(std::u16string_view units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        unsigned code = units[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// The 16-bit units of UTF-16 bytes without a byte-order mark; an odd last byte is left out.
inline std::u16string UnitsOf(std::string_view bytes, bool bigEndian = false) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned first = static_cast<unsigned char>(bytes[i]);
        const unsigned second = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return units;
}

// UTF-16LE bytes (no byte-order mark) as UTF-8; a lone surrogate comes out in its three-byte
// form, and an odd last byte is left out.
inline std::string Utf8FromUtf16Le(std::string_view utf16) {
    return Utf8FromUnits(UnitsOf(utf16));
}

}  // namespace vorsilan::test
