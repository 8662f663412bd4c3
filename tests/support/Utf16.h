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

// UTF-16LE bytes (no byte-order mark) as UTF-8; a lone surrogate comes out in its three-byte
// form, and an odd last byte is left out.
inline std::string Utf8FromUtf16Le(std::string_view utf16) {
    std::string out;
    auto unit = [&utf16](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(utf16[i]) |
                                     static_cast<unsigned char>(utf16[i + 1]) << 8);
    };
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
        unsigned code = unit(i);
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < utf16.size()) {
            unsigned low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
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

}  // namespace vorsilan::test
