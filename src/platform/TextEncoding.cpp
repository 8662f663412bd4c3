#include "TextEncoding.h"

#include <cstddef>

namespace vorsilan {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, char32_t& code) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length;
    char32_t min;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

namespace {

void AppendUtf16Unit(std::string& out, char32_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

}  // namespace

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool IsValidUtf8(std::string_view text) {
    char32_t code;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = Utf8SequenceAt(text, i, code);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string TextToUtf16Le(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    char32_t code;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = Utf8SequenceAt(text, i, code);
        if (length == 0) {
            auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
            if (i + 3 <= text.size() && byte(i) == 0xED && byte(i + 1) >= 0xA0 &&
                byte(i + 1) <= 0xBF && (byte(i + 2) & 0xC0) == 0x80) {
                char32_t surrogate = 0xD000 | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
                // A high surrogate stays lone only before a character or the end; before
                // anything that gives a low one the two would read back as a pair.
                bool lone = surrogate >= 0xDC00 || i + 3 == text.size() ||
                            Utf8SequenceAt(text, i + 3, code) != 0;
                if (lone && (surrogate < 0xDC80 || surrogate > 0xDCFF)) {
                    AppendUtf16Unit(out, surrogate);
                    i += 3;
                    continue;
                }
            }
            AppendUtf16Unit(out, 0xDC00 + byte(i));
            ++i;
            continue;
        }
        i += length;
        if (code >= 0x10000) {
            AppendUtf16Unit(out, 0xD800 + ((code - 0x10000) >> 10));
            AppendUtf16Unit(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            AppendUtf16Unit(out, code);
        }
    }
    return out;
}

std::string Utf16LeToText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t code = unit(i);
        if (code >= 0xD800 && code <= 0xDBFF && i + 3 < bytes.size()) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (code >= 0xDC80 && code <= 0xDCFF)
            out.push_back(static_cast<char>(code - 0xDC00));
        else
            AppendUtf8(out, code);  // a lone surrogate gets its three-byte form
    }
    return out;
}

}  // namespace vorsilan
