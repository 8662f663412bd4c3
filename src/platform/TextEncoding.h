#pragma once

#include <string>
#include <string_view>

namespace vorsilan {

// The text encodings both file formats meet, the INI file's UTF-16 and the registry export's
// UTF-16LE, UTF-8 and Windows-1252, each to and from our text, UTF-8. Every byte of a file must
// come back as it was: bytes that are no UTF-8 travel in UTF-16 as the lone surrogates
// U+DC80..U+DCFF, and a lone surrogate of a UTF-16 file travels in our text in its three-byte
// form.

bool IsAscii(std::string_view text);
// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Every byte as its Windows-1252 character; the five bytes it leaves undefined stand for the
// C1 controls of the same number, as Windows converts them, so that every byte comes back.
std::string Windows1252ToUtf8(std::string_view bytes);
// The inverse of Windows1252ToUtf8 for its results and ASCII; anything else becomes "?".
std::string Utf8ToWindows1252(std::string_view text);

// Our text as UTF-16LE, without byte-order mark: well-formed UTF-8 as its characters, the
// three-byte form of a lone surrogate as that surrogate (unless it would pair up with the next
// unit), any other byte b as the lone surrogate U+DC00 + b.
std::string TextToUtf16Le(std::string_view text);
// The inverse of TextToUtf16Le. A dangling last byte, half a character, is dropped.
std::string Utf16LeToText(std::string_view bytes);

}  // namespace vorsilan
