#include "IniFile.h"

#include <optional>

#include "Exception.h"
#include "TextUtil.h"

namespace vorsilan {
namespace {

// The lines of a profile file as the Windows profile reader sees them. A line ends at "\r\n",
// "\n" or a lone "\r". Its blanks are space, tab, vertical tab, form feed and ^Z (the DOS end of
// file mark); trimmed of them, it is blank when nothing is left, a section header when it starts
// with "[" and holds a "]" (the name is what lies between the "[" and the last "]", trimmed, and
// the rest of the line is ignored), and a key line otherwise: its name is its trimmed text up to
// the first "=", or all of it when there is no "=". Comment lines need no rule of their own: a
// name that starts with ";" never matches a key we write.

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsProfileBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A';
}

bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

std::string_view TrimProfileBlanks(std::string_view text) {
    while (!text.empty() && IsProfileBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsProfileBlank(text.back())) text.remove_suffix(1);
    return text;
}

LineSpan ProfileLineAt(std::string_view text, std::size_t offset) {
    LineSpan line{offset, text.size(), text.size()};
    if (auto end = text.find_first_of("\r\n", offset); end != std::string_view::npos) {
        line.end = end;
        line.next = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return line;
}

std::string_view TextOf(std::string_view content, const LineSpan& line) {
    return content.substr(line.begin, line.end - line.begin);
}

// The name of a section header line, or nullopt when the line is no header.
std::optional<std::string_view> SectionNameOf(std::string_view line) {
    std::string_view trimmed = TrimProfileBlanks(line);
    if (!trimmed.starts_with('[')) return std::nullopt;
    std::size_t close = trimmed.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimProfileBlanks(trimmed.substr(1, close - 1));
}

// The first header at or after from whose name is section. Only a "[" with nothing but blanks
// before it on its line can open one, so the scan jumps from bracket to bracket.
std::optional<LineSpan> FindSection(std::string_view text, std::size_t from,
                                    std::string_view section) {
    for (std::size_t pos = text.find('[', from); pos != std::string_view::npos;) {
        std::size_t start = pos;
        while (start > from && IsProfileBlank(text[start - 1])) --start;
        LineSpan line = ProfileLineAt(text, pos);
        if (start == from || IsLineBreak(text[start - 1])) {
            line.begin = start;
            auto name = SectionNameOf(TextOf(text, line));
            if (name && EqualsIgnoringAsciiCase(*name, section)) return line;
        }
        pos = text.find('[', line.end);
    }
    return std::nullopt;
}

// The line break for lines we add: the one the file's first line ends with, except that a lone
// "\r" gives "\r\n". The profile writer itself ends every line with "\r\n", so every reader of
// these files takes it for a line end, while only some take a lone "\r" for one.
std::string_view AddedLineBreak(std::string_view text) {
    auto end = text.find_first_of("\r\n");
    return end != std::string_view::npos && text[end] == '\n' ? "\n" : "\r\n";
}

bool CanEditAsText(std::string_view content) {
    if (content.starts_with("\xFF\xFE") || content.starts_with("\xFE\xFF")) return false;
    return content.find('\0') == std::string_view::npos;
}

bool BreaksLines(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

std::error_code WithIniValue(std::string_view content, std::string_view section,
                             std::string_view key, std::string_view value, std::string& edited) {
    section = TrimProfileBlanks(section);
    key = TrimProfileBlanks(key);
    if (!CanEditAsText(content)) return std::make_error_code(std::errc::illegal_byte_sequence);
    if (BreaksLines(section) || BreaksLines(key) || BreaksLines(value))
        return std::make_error_code(std::errc::invalid_argument);
    if (key.empty() || key.find('=') != std::string_view::npos || key.starts_with(';') ||
        key.starts_with('['))
        return std::make_error_code(std::errc::invalid_argument);
    // At the top of a file, where a key of the nameless section may go, it would read as one.
    if (section.empty() && key.starts_with(kUtf8Bom))
        return std::make_error_code(std::errc::invalid_argument);

    const std::string_view lineBreak = AddedLineBreak(content);
    const std::size_t textStart = content.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    std::string keyLine = std::string(key) + "=" + std::string(value);
    auto endLine = [&](std::string& text) {
        if (text.size() > textStart && !IsLineBreak(text.back())) text += lineBreak;
    };

    // The nameless section is the lines before the first header; the reader looks there for it
    // before it looks at any header "[]".
    std::string result;
    std::optional<LineSpan> header = section.empty() ? LineSpan{textStart, textStart, textStart}
                                                     : FindSection(content, textStart, section);
    if (!header) {
        result.reserve(content.size() + section.size() + keyLine.size() + 8);
        result.append(content);
        endLine(result);
        result.append("[").append(section).append("]").append(lineBreak);
        result.append(keyLine).append(lineBreak);
        edited = std::move(result);
        return {};
    }

    // Walk the section's lines: the first key line of that name is the one the reader returns,
    // even when it has no "=" and so no value; otherwise remember where the section ends.
    LineSpan lastNonBlank = *header;
    for (std::size_t offset = header->next; offset < content.size();) {
        LineSpan current = ProfileLineAt(content, offset);
        std::string_view trimmed = TrimProfileBlanks(TextOf(content, current));
        offset = current.next;
        if (trimmed.empty()) continue;
        if (SectionNameOf(trimmed)) break;
        lastNonBlank = current;
        std::size_t equals = trimmed.find('=');
        if (!EqualsIgnoringAsciiCase(TrimProfileBlanks(trimmed.substr(0, equals)), key)) continue;

        const std::size_t trimmedStart = static_cast<std::size_t>(trimmed.data() - content.data());
        result.reserve(content.size() + value.size() + 1);
        if (equals == std::string_view::npos) {
            // A key without "=": the reader sees it with no value; give it one after its name.
            const std::size_t nameEnd = trimmedStart + trimmed.size();
            result.append(content.substr(0, nameEnd)).append("=").append(value);
            result.append(content.substr(nameEnd));
            edited = std::move(result);
            return {};
        }
        std::size_t valueStart = trimmedStart + equals + 1;
        while (valueStart < current.end && IsProfileBlank(content[valueStart])) ++valueStart;
        result.append(content.substr(0, valueStart));
        result.append(value);
        result.append(content.substr(current.end));
        edited = std::move(result);
        return {};
    }

    result.reserve(content.size() + keyLine.size() + 4);
    result.append(content.substr(0, lastNonBlank.next));
    endLine(result);
    result.append(keyLine).append(lineBreak);
    result.append(content.substr(lastNonBlank.next));
    edited = std::move(result);
    return {};
}

void TIniFile::WriteString(std::string_view section, std::string_view key,
                           std::string_view value) const {
    if (WriteValue(section, key, value))
        throw Exception(Format("Unable to write to %s", fileName_));
}

}  // namespace vorsilan
