#include "IniFile.h"

#include <optional>
#include <utility>

#include "Exception.h"
#include "FileContent.h"
#include "LineText.h"
#include "TextEncoding.h"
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
//
// The reader reads a file that starts with a UTF-16 byte-order mark (either byte order) as UTF-16,
// and any other as 8-bit text; the rules are the same, on its 16-bit units. Every character they
// name is ASCII, so a UTF-16 file is edited through a stand-in of one byte per unit (Shadow), and
// the one change found there is made to the units themselves (Splice).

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

bool BreaksLines(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The one change an edit makes: length units of the text from pos on are replaced by text.
struct Splice {
    std::size_t pos = 0;
    std::size_t length = 0;
    std::string text;

    bool operator==(const Splice&) const = default;
};

// Where key = value goes in a text of one byte per unit, as the reader's rules find it. The names
// are checked and trimmed already.
std::error_code PlanEdit(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value, Splice& splice) {
    // The reader ends every string at a NUL: a name or value holding one reads cut short.
    if (text.find('\0') != std::string_view::npos)
        return std::make_error_code(std::errc::illegal_byte_sequence);

    const std::string_view lineBreak = AddedLineBreak(text, IniLineAt);
    const std::size_t textStart = text.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    std::string keyLine = std::string(key) + "=" + std::string(value);

    // The nameless section is the lines before the first header; the reader looks there for it
    // before it looks at any header "[]".
    std::optional<LineSpan> header = section.empty() ? LineSpan{textStart, textStart, textStart}
                                                     : FindSection(text, textStart, section);
    if (!header) {
        splice.pos = text.size();
        splice.text = std::string(IniBreakToEnd(text, textStart, lineBreak));
        splice.text.append("[").append(section).append("]").append(lineBreak);
        splice.text.append(keyLine).append(lineBreak);
        return {};
    }

    // Walk the section's lines: the first key line of that name is the one the reader returns,
    // even when it has no "=" and so no value; otherwise remember where the section ends.
    LineSpan lastNonBlank = *header;
    for (std::size_t offset = header->next; offset < text.size();) {
        LineSpan current = IniLineAt(text, offset);
        std::string_view trimmed = TrimIniBlanks(TextOf(text, current));
        offset = current.next;
        if (trimmed.empty()) continue;
        if (SectionNameOf(trimmed)) break;
        lastNonBlank = current;
        std::size_t equals = trimmed.find('=');
        if (!EqualsIgnoringAsciiCase(TrimIniBlanks(trimmed.substr(0, equals)), key)) continue;

        const std::size_t trimmedStart = static_cast<std::size_t>(trimmed.data() - text.data());
        if (equals == std::string_view::npos) {
            // A key without "=": the reader sees it with no value; give it one after its name.
            splice.pos = trimmedStart + trimmed.size();
            // Appended rather than "=" + std::string(value), of which GCC 12 at -O3 warns
            // wrongly that the copy overlaps (-Wrestrict).
            splice.text = std::string(1, '=').append(value);
            return {};
        }
        std::size_t valueStart = trimmedStart + equals + 1;
        while (valueStart < current.end && IsIniBlank(text[valueStart])) ++valueStart;
        splice = {valueStart, current.end - valueStart, std::string(value)};
        return {};
    }

    splice.pos = lastNonBlank.next;
    splice.text = IniBreakToEnd(text.substr(0, lastNonBlank.next), textStart, lineBreak);
    splice.text.append(keyLine).append(lineBreak);
    return {};
}

// A UTF-16 file, as the profile reader reads one that starts with either byte-order mark.
struct Utf16Text {
    bool bigEndian = false;
    std::string_view units;  // the bytes after the mark

    char16_t At(std::size_t i) const {
        auto first = static_cast<unsigned char>(units[2 * i]);
        auto second = static_cast<unsigned char>(units[2 * i + 1]);
        return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }

    // The units as the reader's rules see them, one byte each: ASCII as itself, anything else
    // as a byte that is text to every rule. With foldsToAscii, the letters that a case mapping
    // turns into ASCII letters (I and i with and without dot, long s, the Kelvin sign) count as
    // those, as a reader comparing names in upper case or in lower case may take them.
    std::string Shadow(bool foldsToAscii) const {
        std::string shadow(units.size() / 2, '\x80');
        for (std::size_t i = 0; i < shadow.size(); ++i) {
            char16_t unit = At(i);
            if (unit < 0x80) shadow[i] = static_cast<char>(unit);
            if (!foldsToAscii) continue;
            if (unit == u'\u0130' || unit == u'\u0131') shadow[i] = 'i';
            if (unit == u'\u017F') shadow[i] = 's';
            if (unit == u'\u212A') shadow[i] = 'k';
        }
        return shadow;
    }

    std::string Encode(std::string_view utf8) const {
        std::string bytes = TextToUtf16Le(utf8);
        if (bigEndian)
            for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
        return bytes;
    }
};

constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// The edit of a UTF-16 file, unit for unit: every byte outside the splice stays, and the added
// text is in the file's byte order. The splice is given in bytes.
std::error_code PlanUtf16(std::string_view content, std::string_view section, std::string_view key,
                          std::string_view value, Splice& bytes) {
    const Utf16Text text{content.starts_with(kUtf16BeBom), content.substr(2)};
    // Readers part ways over half a unit at the end (Wine's reads a byte past it).
    if (text.units.size() % 2 != 0) return std::make_error_code(std::errc::illegal_byte_sequence);
    // Names are matched in ASCII case only, as they are in 8-bit files; beyond ASCII the reader
    // folds letters we would not.
    if (!IsAscii(section) || !IsAscii(key) || !IsValidUtf8(value))
        return std::make_error_code(std::errc::invalid_argument);
    Splice splice, folded;
    if (auto error = PlanEdit(text.Shadow(false), section, key, value, splice)) return error;
    // A name that matches ours only when those letters fold is read one way by one reader and
    // the other way by another.
    if (PlanEdit(text.Shadow(true), section, key, value, folded) || folded != splice)
        return std::make_error_code(std::errc::illegal_byte_sequence);
    bytes = {2 + 2 * splice.pos, 2 * splice.length, text.Encode(splice.text)};
    return {};
}

// The one change that sets key = value in content, in bytes.
std::error_code PlanValue(std::string_view content, std::string_view section, std::string_view key,
                          std::string_view value, Splice& bytes) {
    section = TrimIniBlanks(section);
    key = TrimIniBlanks(key);
    if (BreaksLines(section) || BreaksLines(key) || BreaksLines(value))
        return std::make_error_code(std::errc::invalid_argument);
    if (key.empty() || key.find('=') != std::string_view::npos || key.starts_with(';') ||
        key.starts_with('['))
        return std::make_error_code(std::errc::invalid_argument);
    // At the top of a file, where a key of the nameless section may go, it would read as one.
    if (section.empty() && key.starts_with(kUtf8Bom))
        return std::make_error_code(std::errc::invalid_argument);

    if (content.starts_with(kUtf16LeBom) || content.starts_with(kUtf16BeBom))
        return PlanUtf16(content, section, key, value, bytes);
    return PlanEdit(content, section, key, value, bytes);
}

// content with the splice made, copied once.
std::string Spliced(std::string_view content, const Splice& splice) {
    std::string edited;
    edited.reserve(content.size() - splice.length + splice.text.size());
    edited.append(content.substr(0, splice.pos))
        .append(splice.text)
        .append(content.substr(splice.pos + splice.length));
    return edited;
}

}  // namespace

std::error_code WithIniValue(std::string_view content, std::string_view section,
                             std::string_view key, std::string_view value, std::string& edited) {
    Splice splice;
    if (auto error = PlanValue(content, section, key, value, splice)) return error;
    edited = Spliced(content, splice);
    return {};
}

// The first edit copies the text once; each further one is made in that copy, where a value of
// the same length moves no other byte.
std::error_code WithIniValues(std::string_view content, std::span<const IniValue> values,
                              std::string& edited) {
    std::string result;
    if (values.empty()) result = content;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const IniValue& value = values[i];
        Splice splice;
        std::string_view current = i == 0 ? content : std::string_view(result);
        if (auto error = PlanValue(current, value.section, value.key, value.value, splice))
            return error;
        if (i == 0)
            result = Spliced(content, splice);
        else
            result.replace(splice.pos, splice.length, splice.text);
    }
    edited = std::move(result);
    return {};
}

std::error_code TIniFile::ReplaceValues(const std::string& path, std::span<const IniValue> values) {
    FileContent current;
    if (auto error = ReadFileContent(path, current)) return error;
    std::string edited;
    if (auto error = WithIniValues(current.bytes, values, edited)) return error;
    return ReplaceFileContent(path, edited, current.bytes);
}

void TIniFile::WriteString(std::string_view section, std::string_view key,
                           std::string_view value) const {
    const IniValue one[] = {{section, key, value}};
    WriteStrings(one);
}

void TIniFile::WriteStrings(std::span<const IniValue> values) const {
    if (WriteValues(values)) throw Exception(Format("Unable to write to %s", fileName_));
}

}  // namespace vorsilan
