#include "RegText.h"

namespace vorsilan {

RegDecodedText DecodeRegText(std::string_view bytes) {
    RegDecodedText decoded;
    if (bytes.starts_with(kUtf16LeByteOrderMark)) {
        std::string_view units = bytes.substr(kUtf16LeByteOrderMark.size());
        decoded.encoding = RegEncoding::Utf16Le;
        decoded.text = Utf16LeToText(units);
        decoded.exact = units.size() % 2 == 0 && TextToUtf16Le(decoded.text) == units;
    } else if (IsValidUtf8(bytes)) {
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
