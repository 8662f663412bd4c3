#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorsilan {

// The text encodings both file formats meet, UTF-8 and UTF-16LE (an INI file's UTF-16 of either
// byte order, a registry export's UTF-16LE), to and from our text, UTF-8. Every byte of a file must
// come back as it was: bytes that are no UTF-8 travel in UTF-16 as the lone surrogates
// U+DC80..U+DCFF, and a lone surrogate of a UTF-16 file travels in our text in its three-byte
// form.

// The length of the well-formed UTF-8 sequence at text[i] (no overlong forms, no surrogates,
// nothing above U+10FFFF), with its character in code; 0 when none starts there.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, char32_t& code);
// Appends the character's UTF-8 form.
void AppendUtf8(std::string& out, char32_t c);

bool IsAscii(std::string_view text);
// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Our text as UTF-16LE, without byte-order mark: well-formed UTF-8 as its characters, the
// three-byte form of a lone surrogate as that surrogate (unless it would pair up with the next
// unit), any other byte b as the lone surrogate U+DC00 + b.
std::string TextToUtf16Le(std::string_view text);
// The inverse of TextToUtf16Le. A dangling last byte, half a character, is dropped.
std::string Utf16LeToText(std::string_view bytes);

}  // namespace vorsilan
