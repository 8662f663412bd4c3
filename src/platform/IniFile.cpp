#include "IniFile.h"

#include <optional>

#include "Exception.h"
#include "TextUtil.h"

namespace vorsilan {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool CanEditAsText(std::string_view content) {
    if (content.starts_with("\xFF\xFE") || content.starts_with("\xFE\xFF")) return false;
    return content.find('\0') == std::string_view::npos;
}

bool BreaksLines(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The name inside a section header line, or nullopt when the line is no header.
std::optional<std::string_view> SectionNameOf(std::string_view line) {
    auto inner = BracketedText(line);
    return inner ? std::optional(TrimBlanks(*inner)) : std::nullopt;
}

// Offset of the "=" of a key line whose key is key, or npos.
std::size_t KeyEqualsSign(std::string_view line, std::string_view key) {
    if (TrimBlanks(line).starts_with(';')) return std::string_view::npos;  // a comment
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return equals;
    return EqualsIgnoringAsciiCase(TrimBlanks(line.substr(0, equals)), key)
               ? equals
               : std::string_view::npos;
}

}  // namespace

std::error_code WithIniValue(std::string_view content, std::string_view section,
                             std::string_view key, std::string_view value, std::string& edited) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    if (!CanEditAsText(content)) return std::make_error_code(std::errc::illegal_byte_sequence);
    if (BreaksLines(section) || BreaksLines(key) || BreaksLines(value))
        return std::make_error_code(std::errc::invalid_argument);
    if (key.empty() || key.find('=') != std::string_view::npos || key.starts_with(';') ||
        key.starts_with('['))
        return std::make_error_code(std::errc::invalid_argument);

    const std::string_view lineBreak = LineBreakOf(content);
    const std::size_t textStart = content.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    std::string keyLine = std::string(key) + "=" + std::string(value);

    // Find the first matching section header.
    std::optional<LineSpan> header;
    ForEachBracketLine(content, textStart, [&](const LineSpan& line, std::string_view name) {
        if (EqualsIgnoringAsciiCase(TrimBlanks(name), section)) header = line;
        return header.has_value();
    });

    std::string result;
    if (!header) {
        result.reserve(content.size() + section.size() + keyLine.size() + 8);
        result.append(content);
        EndLine(result, lineBreak);
        result.append("[").append(section).append("]").append(lineBreak);
        result.append(keyLine).append(lineBreak);
        edited = std::move(result);
        return {};
    }

    // Walk the section's lines: replace the key in place, or remember where to add it.
    LineSpan lastNonBlank = *header;
    for (std::size_t offset = header->next; offset < content.size();) {
        LineSpan current = LineAt(content, offset);
        std::string_view text = content.substr(current.begin, current.end - current.begin);
        if (SectionNameOf(text)) break;
        if (std::size_t equals = KeyEqualsSign(text, key); equals != std::string_view::npos) {
            std::size_t valueStart = current.begin + equals + 1;
            while (valueStart < current.end && IsBlank(content[valueStart])) ++valueStart;
            result.reserve(content.size() + value.size());
            result.append(content.substr(0, valueStart));
            result.append(value);
            result.append(content.substr(current.end));
            edited = std::move(result);
            return {};
        }
        if (!TrimBlanks(text).empty()) lastNonBlank = current;
        offset = current.next;
    }

    result.reserve(content.size() + keyLine.size() + 4);
    result.append(content.substr(0, lastNonBlank.next));
    EndLine(result, lineBreak);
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
