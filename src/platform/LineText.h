#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorsilan {

// Lines and blanks of the two text formats the layer edits: INI files, read as the Windows
// profile reader reads them, and registry exports, read as regedit reads them. Both edit the
// bytes in place and keep every line they do not change, so both need the same things: where a
// line ends, which characters are blanks, which break to give an added line. Where the two
// readers agree, there is one rule here; where they differ, each has a rule of its own, named
// after its format, with why.
//
// How they differ:
// - blanks: both take space and tab; the profile reader also \v, \f and ^Z (IsIniBlank);
// - line ends: both end a line at LF and at CRLF; the profile reader also at a lone CR
//   (IniLineAt, RegLineAt);
// - ending the last line: a text ending in a lone CR is ended for INI, and gets its LF for the
//   registry (IniBreakToEnd, EndRegLine);
// - headers, "[" name "]": each grammar reads its own (SectionNameOf in IniFile.cpp,
//   KeyHeaderName in RegFile.cpp), as the two readers do.

// One physical line of a text: [begin, end) is its text without the line break, next is where
// the following line starts (equal to end for a last line without a break).
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

inline std::string_view TextOf(std::string_view text, const LineSpan& line) {
    return text.substr(line.begin, line.end - line.begin);
}

// The blanks the registry export's readers skip at the ends of a line and around names; the
// profile reader skips them too, with more (IsIniBlank).
inline bool IsSpaceOrTab(char c) {
    return c == ' ' || c == '\t';
}

// The profile reader's blanks: space and tab, and \v, \f and ^Z (the DOS end of file mark),
// which it trims as it trims spaces.
inline bool IsIniBlank(char c) {
    return IsSpaceOrTab(c) || c == '\v' || c == '\f' || c == '\x1A';
}

template <typename IsBlank>
std::string_view TrimLeading(std::string_view text, IsBlank isBlank) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

template <typename IsBlank>
std::string_view Trim(std::string_view text, IsBlank isBlank) {
    text = TrimLeading(text, isBlank);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

inline std::string_view TrimSpacesAndTabs(std::string_view text) {
    return Trim(text, IsSpaceOrTab);
}

inline std::string_view TrimIniBlanks(std::string_view text) {
    return Trim(text, IsIniBlank);
}

// A registry export's line starting at offset: LF ends it, and a CR right before the LF belongs
// to the break, as in the CRLF and LF files regedit writes. A CR anywhere else is text of its
// line, which is never split there and so is kept, or replaced, whole. A CR that ends the whole
// text is the start of a break too: once an LF follows it, as it will when a line is added
// after it, it is one.
inline LineSpan RegLineAt(std::string_view text, std::size_t offset) {
    LineSpan line{offset, text.size(), text.size()};
    if (auto lf = text.find('\n', offset); lf != std::string_view::npos) {
        line.next = lf + 1;
        line.end = (lf > offset && text[lf - 1] == '\r') ? lf - 1 : lf;
    } else if (text.size() > offset && text.back() == '\r') {
        line.end = text.size() - 1;
    }
    return line;
}

// An INI file's line starting at offset: CRLF, LF or a lone CR ends it, as it does for the
// profile reader; a header or key after a lone CR is one the host reads.
inline LineSpan IniLineAt(std::string_view text, std::size_t offset) {
    LineSpan line{offset, text.size(), text.size()};
    if (auto end = text.find_first_of("\r\n", offset); end != std::string_view::npos) {
        line.end = end;
        line.next = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return line;
}

// True when c ends an INI line, or is the first byte of a CRLF that does.
inline bool IsIniLineBreak(char c) {
    return c == '\n' || c == '\r';
}

// The break for lines added to a text, the same for both formats: the break its first line
// ends with, CRLF when it has none or when that is a lone CR. The profile writer and regedit
// end every line with CRLF, so every reader takes it for a line end, while only some take a
// lone CR for one. lineAt is IniLineAt or RegLineAt.
template <typename LineAt>
std::string_view AddedLineBreak(std::string_view text, LineAt lineAt) {
    LineSpan first = lineAt(text, 0);
    return text.substr(first.end, first.next - first.end) == "\n" ? "\n" : "\r\n";
}

// Ends a registry text with a whole line break: completes a lone CR at its end (which
// RegLineAt takes for the start of a break), or adds lineBreak.
inline void EndRegLine(std::string& text, std::string_view lineBreak) {
    if (text.empty() || text.back() == '\n') return;
    if (text.back() == '\r')
        text += '\n';
    else
        text += lineBreak;
}

// The break that ends an INI text's last line before a line is added after it: none when the
// text ends with one (a lone CR is one) or holds nothing but its first textStart bytes (a
// byte-order mark, which is no line of its own), lineBreak otherwise.
inline std::string_view IniBreakToEnd(std::string_view text, std::size_t textStart,
                                      std::string_view lineBreak) {
    if (text.size() <= textStart || IsIniLineBreak(text.back())) return {};
    return lineBreak;
}

}  // namespace vorsilan
