#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorsilan {

// The text helpers of the whole layer. The INI writer and the registry store work on 8-bit text
// and compare names the way Windows does for plain ASCII; every error text is built by Format.

// Returns pattern with its first "%s" replaced by arg; arg is inserted verbatim, so a "%s" in it
// stays as it is.
inline std::string Format(std::string_view pattern, std::string_view arg) {
    std::string result(pattern);
    if (auto at = result.find("%s"); at != std::string::npos) result.replace(at, 2, arg);
    return result;
}

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

inline std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

inline char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The value of a hexadecimal digit of either case, -1 for any other character.
inline int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// One physical line of a text: [begin, end) is its text without the line break, next is where
// the following line starts (equal to end for a last line without a break).
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

// The line starting at offset; "\n" ends a line, and a "\r" right before it belongs to the break.
// A "\r" that ends the whole text is the start of a break too: once a "\n" follows it, as it will
// when a line is added after it, it is one.
inline LineSpan LineAt(std::string_view text, std::size_t offset) {
    LineSpan line{offset, text.size(), text.size()};
    if (auto lf = text.find('\n', offset); lf != std::string_view::npos) {
        line.next = lf + 1;
        line.end = (lf > offset && text[lf - 1] == '\r') ? lf - 1 : lf;
    } else if (text.size() > offset && text.back() == '\r') {
        line.end = text.size() - 1;
    }
    return line;
}

// The text between the brackets of a line whose text, trimmed, is "[" inner "]"; nullopt for
// any other line. Section headers of INI files and key lines of registry exports look alike.
inline std::optional<std::string_view> BracketedText(std::string_view line) {
    std::string_view trimmed = TrimBlanks(line);
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return std::nullopt;
    return trimmed.substr(1, trimmed.size() - 2);
}

// Calls visit(line, inner) for every line at or after from whose text, trimmed, is "[" inner "]",
// in order, until visit returns true. Only a line that starts with "[" after blanks can be one,
// so the scan jumps from bracket to bracket instead of walking every line.
template <typename Visit>
void ForEachBracketLine(std::string_view text, std::size_t from, Visit visit) {
    for (std::size_t pos = text.find('[', from); pos != std::string_view::npos;
         pos = text.find('[', pos)) {
        std::size_t lineStart = text.rfind('\n', pos);
        lineStart =
            lineStart == std::string_view::npos || lineStart + 1 < from ? from : lineStart + 1;
        LineSpan line = LineAt(text, lineStart);
        bool atStart = true;
        for (std::size_t i = lineStart; i < pos && atStart; ++i) atStart = IsBlank(text[i]);
        if (atStart) {
            auto inner = BracketedText(text.substr(line.begin, line.end - line.begin));
            if (inner && visit(line, *inner)) return;
        }
        if (line.next <= pos) return;  // the last line, already looked at
        pos = line.next;
    }
}

// Ends text with a whole line break: completes a lone "\r" at its end, or adds lineBreak.
inline void EndLine(std::string& text, std::string_view lineBreak) {
    if (text.empty() || text.back() == '\n') return;
    if (text.back() == '\r')
        text += '\n';
    else
        text += lineBreak;
}

// The text's own line break: that of its first line, CRLF when it has none.
inline std::string_view LineBreakOf(std::string_view text) {
    auto lf = text.find('\n');
    if (lf == std::string_view::npos) return "\r\n";
    return lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

}  // namespace vorsilan
