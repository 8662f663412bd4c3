#include "RegText.h"

namespace vorsilan {
namespace {

// Windows-1252 from 0x80 to 0x9F. The five bytes it leaves undefined stand for the C1 controls
// of the same number, as Windows converts them, so that every byte has a character and back.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte);
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char32_t code;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = Utf8SequenceAt(text, i, code);
        if (length == 0) {
            // Malformed input costs one "?" per byte, while a well-formed character without a
            // counterpart gives a single "?" whatever its length.
            out.push_back('?');
            ++i;
            continue;
        }
        i += length;
        char byte = '?';
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            byte = static_cast<char>(code);
        } else {
            for (int k = 0; k < 32; ++k)
                if (kWindows1252High[k] == code) byte = static_cast<char>(0x80 + k);
        }
        out.push_back(byte);
    }
    return out;
}

RegDecodedText DecodeRegText(std::string_view bytes) {
    RegDecodedText decoded;
    if (bytes.starts_with(kUtf16LeByteOrderMark)) {
        std::string_view units = bytes.substr(kUtf16LeByteOrderMark.size());
        decoded.encoding = RegEncoding::Utf16Le;
        decoded.text = Utf16LeToText(units);
        // Decoding can merge units: DCC3 DCA9 become the bytes C3 A9, which are a valid character
        // and would be written as the single unit 00E9. Only a trial encoding reveals this.
        decoded.exact = units.size() % 2 == 0 && TextToUtf16Le(decoded.text) == units;
    } else if (IsValidUtf8(bytes)) {
        // Empty input is valid UTF-8 as well, so it is reported with this encoding.
        decoded.encoding = RegEncoding::Utf8;
        decoded.text = std::string(bytes);
    } else {
        decoded.encoding = RegEncoding::Windows1252;
        decoded.text = Windows1252ToUtf8(bytes);
    }
    return decoded;
}

std::string EncodeRegText(std::string_view text, RegEncoding encoding) {
    switch (encoding) {
        case RegEncoding::Utf16Le: return std::string(kUtf16LeByteOrderMark) + TextToUtf16Le(text);
        case RegEncoding::Utf8: return std::string(text);
        case RegEncoding::Windows1252: return Utf8ToWindows1252(text);
    }
    return std::string(text);
}

std::string HexBytesToText(std::string_view bytes, RegEncoding encoding) {
    switch (encoding) {
        case RegEncoding::Utf16Le: return Utf16LeToText(bytes);
        case RegEncoding::Utf8:
            // The test is made for each value separately, so one value in a UTF-8 file can be read
            // as Windows-1252 while the others are not.
            if (IsValidUtf8(bytes)) return std::string(bytes);
            break;
        case RegEncoding::Windows1252: break;
    }
    return Windows1252ToUtf8(bytes);
}

std::string TextToHexBytes(std::string_view text, RegEncoding encoding) {
    return encoding == RegEncoding::Utf16Le ? TextToUtf16Le(text) : std::string(text);
}

}  // namespace vorsilan
