#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "LineText.h"
#include "RegText.h"
#include "RegValue.h"

namespace vorsilan {

// The grammar of a value line in a key block of a registry export, as regedit writes and reads
// it: `"Name"=data` or `@=data` (the default value), blanks (space, tab) around the "=" and at
// the ends, and an optional `; comment` after the data. The data is a quoted string with the
// escapes \\ and \" and Wine's \n, \r and \0; `dword:` and up to 8 hexadecimal digits;
// `hex:` or `hex(T):` (T the type in hexadecimal) and bytes of two hexadecimal digits separated
// by commas, an empty list included; or `-`, which deletes the value. Hex data may go on over
// lines that end in a backslash.

// What a line of a key block says.
enum class ValueLineMeaning {
    NoValue,   // no `"Name"=` at its start
    Unknown,   // `"Name"=` followed by data this reader does not understand
    Value,     // `"Name"=data`
    Deletion,  // `"Name"=-`, which removes the value
};

struct ParsedValueLine {
    ValueLineMeaning meaning = ValueLineMeaning::NoValue;
    std::string name;     // for any meaning but NoValue ("" for the default value)
    RegValue value;       // for ValueLineMeaning::Value
    bool quoted = false;  // the value is a quoted string, no hex form
};

// Reads one logical value line, its continuations already joined. The text of a hex(1),
// hex(2) or hex(7) value is decoded from the file's encoding (see HexBytesToText).
ParsedValueLine ParseValueLine(std::string_view line, RegEncoding encoding);

// One logical line of a registry export: a physical line with the continuation lines its hex
// data goes on over, joined without their backslashes and their continuations' leading blanks.
struct LogicalLine {
    LineSpan first;        // the first physical line
    std::size_t end = 0;   // where the text of the last physical line ends
    std::size_t next = 0;  // where the line after it starts
    std::string text;      // the joined text
};

// The logical line that starts with the physical line first of text (lines as RegLineAt ends
// them). Only a line that starts a hex value and ends in a backslash goes on, and only onto a
// line that goes on with a hexadecimal digit: a key header, a blank line or another value after
// a stray backslash is never swallowed.
LogicalLine LogicalLineAt(std::string_view text, const LineSpan& first);

// True when the name can be written in a value line: it holds no control character.
bool IsWritableValueName(std::string_view name);

// One value line as this store writes it into a file of the given encoding (an 8-bit file is
// only ever given ASCII), without its last line break: a REG_SZ text with its terminating NUL
// and without control characters as a quoted string, a 4-byte REG_DWORD as `dword:`, anything
// else in hex form, wrapped as regedit wraps it, with lineBreak ending each continued line.
// The name must be writable.
std::string FormatValueLine(std::string_view name, const RegValue& value, RegEncoding encoding,
                            std::string_view lineBreak);

}  // namespace vorsilan
