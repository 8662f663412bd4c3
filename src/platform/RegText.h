#pragma once

#include <string>
#include <string_view>

#include "TextEncoding.h"

namespace vorsilan {

// The text encodings of registry exports. regedit writes two formats: "Windows Registry Editor
// Version 5.00" in UTF-16LE after a byte-order mark, and "REGEDIT4" in 8-bit text, which it
// reads in the system's code page. Of 8-bit files we take those we meet: UTF-8 when the bytes
// are valid UTF-8 (the stores this program wrote so far), Windows-1252 otherwise (what Wine's
// regedit exports under a UTF-8 or C locale).
// The conversions between UTF-16LE and our text are TextEncoding.h's.

enum class RegEncoding { Utf16Le, Utf8, Windows1252 };

inline constexpr std::string_view kRegedit4Signature = "REGEDIT4";
inline constexpr std::string_view kRegedit5Signature = "Windows Registry Editor Version 5.00";
inline constexpr std::string_view kUtf16LeByteOrderMark = "\xFF\xFE";

// Every byte as its Windows-1252 character; the five bytes it leaves undefined stand for the
// C1 controls of the same number, as Windows converts them, so that every byte comes back.
std::string Windows1252ToUtf8(std::string_view bytes);
// The inverse of Windows1252ToUtf8 for its results and ASCII; anything else becomes "?".
std::string Utf8ToWindows1252(std::string_view text);

// A whole file's bytes as our text. A file with the byte-order mark is UTF-16LE; exact is false
// when its text would not be written back byte for byte (an odd number of bytes, or units that
// do not come back). Other bytes are UTF-8 when valid, Windows-1252 otherwise; always exact.
struct RegDecodedText {
    RegEncoding encoding = RegEncoding::Utf16Le;
    std::string text;
    bool exact = true;
};
RegDecodedText DecodeRegText(std::string_view bytes);
// The inverse of DecodeRegText: a UTF-16LE text gets its byte-order mark.
std::string EncodeRegText(std::string_view text, RegEncoding encoding);

// The text that the bytes of a hex(1), hex(2) or hex(7) value stand for: UTF-16LE in a Unicode
// file, the file's 8-bit encoding otherwise. A file whose text is UTF-8 may be plain ASCII, so
// its values follow the same rule as the text: UTF-8 when they are valid UTF-8.
std::string HexBytesToText(std::string_view bytes, RegEncoding encoding);
// The bytes a text value is written as in hex form: UTF-16LE in a Unicode file; in an 8-bit
// file, which is only ever given ASCII text, the text as it is.
std::string TextToHexBytes(std::string_view text, RegEncoding encoding);

}  // namespace vorsilan
