#include "IniFile.h"

#include <optional>

#include "Exception.h"
#include "LineText.h"
#include "TextUtil.h"

namespace vorsilan {
namespace {

// The lines of a profile file as the Windows profile reader sees them. A line ends at "\r\n",
// "\n" or a lone "\r" (IniLineAt). Its blanks are space, tab, vertical tab, form feed and ^Z
// (IsIniBlank); trimmed of them, it is blank when nothing is left, a section header when it starts
// with "[" and holds a "]" (the name is what lies between the "[" and the last "]", trimmed, and
// the rest of the line is ignored), and a key line otherwise: its name is its trimmed text up to
// the first "=", or all of it when there is no "=". Comment lines need no rule of their own: a
// name that starts with ";" never matches a key we write.

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The name of a section header line, or nullopt when the line is no header.
std::optional<std::string_view> SectionNameOf(std::string_view line) {
    std::string_view trimmed = TrimIniBlanks(line);
    if (!trimmed.starts_with('[')) return std::nullopt;
    std::size_t close = trimmed.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimIniBlanks(trimmed.substr(1, close - 1));
}

// The first header at or after from whose name is section. Only a "[" with nothing but blanks
// before it on its line can open one, so the scan jumps from bracket to bracket.
std::optional<LineSpan> FindSection(std::string_view text, std::size_t from,
                                    std::string_view section) {
    for (std::size_t pos = text.find('[', from); pos != std::string_view::npos;) {
        std::size_t start = pos;
        while (start > from && IsIniBlank(text[start - 1])) --start;
        LineSpan line = IniLineAt(text, pos);
        if (start == from || IsIniLineBreak(text[start - 1])) {
            line.begin = start;
            auto name = SectionNameOf(TextOf(text, line));
            if (name && EqualsIgnoringAsciiCase(*name, section)) return line;
        }
        pos = text.find('[', line.end);
    }
    return std::nullopt;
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
    section = TrimIniBlanks(section);
    key = TrimIniBlanks(key);
    if (!CanEditAsText(content)) return std::make_error_code(std::errc::illegal_byte_sequence);
    if (BreaksLines(section) || BreaksLines(key) || BreaksLines(value))
        return std::make_error_code(std::errc::invalid_argument);
    if (key.empty() || key.find('=') != std::string_view::npos || key.starts_with(';') ||
        key.starts_with('['))
        return std::make_error_code(std::errc::invalid_argument);
    // At the top of a file, where a key of the nameless section may go, it would read as one.
    if (section.empty() && key.starts_with(kUtf8Bom))
        return std::make_error_code(std::errc::invalid_argument);

    const std::string_view lineBreak = AddedLineBreak(content, IniLineAt);
    const std::size_t textStart = content.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    std::string keyLine = std::string(key) + "=" + std::string(value);

    // The nameless section is the lines before the first header; the reader looks there for it
    // before it looks at any header "[]".
    std::string result;
    std::optional<LineSpan> header = section.empty() ? LineSpan{textStart, textStart, textStart}
                                                     : FindSection(content, textStart, section);
    if (!header) {
        result.reserve(content.size() + section.size() + keyLine.size() + 8);
        result.append(content);
        EndIniLine(result, textStart, lineBreak);
        result.append("[").append(section).append("]").append(lineBreak);
        result.append(keyLine).append(lineBreak);
        edited = std::move(result);
        return {};
    }

    // Walk the section's lines: the first key line of that name is the one the reader returns,
    // even when it has no "=" and so no value; otherwise remember where the section ends.
    LineSpan lastNonBlank = *header;
    for (std::size_t offset = header->next; offset < content.size();) {
        LineSpan current = IniLineAt(content, offset);
        std::string_view trimmed = TrimIniBlanks(TextOf(content, current));
        offset = current.next;
        if (trimmed.empty()) continue;
        if (SectionNameOf(trimmed)) break;
        lastNonBlank = current;
        std::size_t equals = trimmed.find('=');
        if (!EqualsIgnoringAsciiCase(TrimIniBlanks(trimmed.substr(0, equals)), key)) continue;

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
        while (valueStart < current.end && IsIniBlank(content[valueStart])) ++valueStart;
        result.append(content.substr(0, valueStart));
        result.append(value);
        result.append(content.substr(current.end));
        edited = std::move(result);
        return {};
    }

    result.reserve(content.size() + keyLine.size() + 4);
    result.append(content.substr(0, lastNonBlank.next));
    EndIniLine(result, textStart, lineBreak);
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
