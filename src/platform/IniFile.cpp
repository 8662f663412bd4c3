#include "IniFile.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "Exception.h"
#include "FileContent.h"
#include "LineText.h"
#include "TextEncoding.h"
#include "TextUtil.h"

namespace vorsilan {
namespace {

// The edit of a profile file by the reader's rules, which docs/core-ini.md tells: how lines end
// (IniLineAt), what is blank (IsIniBlank), what a header and a key line are (SectionNameOf,
// PlanEdit), and which section and key win. Comment lines need no rule of their own: a name that
// starts with ";" never matches a key we write.
//
// Every character the rules name is ASCII, so a UTF-16 file is edited through a stand-in of one
// byte per unit (Shadow), and the one change found there is made to the units themselves
// (Splice).

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The first of the two bytes at or after from, or npos. Sixteen bytes at a time where the
// processor has SSE2 (every x86_64), else a machine word at a time: a large file is scanned whole
// for every write, and the Windows runtime's memchr is slower than either.
std::size_t FindEither(std::string_view text, std::size_t from, char first, char second) {
    std::size_t at = from;
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi8(first), b = _mm_set1_epi8(second);
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, a), _mm_cmpeq_epi8(bytes, b))))
            break;
    }
#else
    using Word = std::size_t;
    constexpr Word kOnes = Word(-1) / 255, kHighs = kOnes * 0x80;
    const Word a = kOnes * static_cast<unsigned char>(first);
    const Word b = kOnes * static_cast<unsigned char>(second);
    for (; at + sizeof(Word) <= text.size(); at += sizeof(Word)) {
        Word word;
        std::memcpy(&word, text.data() + at, sizeof word);
        const Word x = word ^ a, y = word ^ b;  // a zero byte where one of them is
        if (((x - kOnes) & ~x & kHighs) | ((y - kOnes) & ~y & kHighs)) break;
    }
#endif
    for (; at < text.size(); ++at)
        if (text[at] == first || text[at] == second) return at;
    return std::string_view::npos;
}

// What one value's edit learned of the text that the next value's edit may use: that the text
// holds no NUL, and where the header of a section is. Each edit only adds checked text, and a
// header before an edit's place stays where it was.
struct EditMemo {
    bool freeOfNul = false;
    std::string section;
    std::optional<LineSpan> header;
};

// The name of a section header line, or nullopt when the line is no header.
std::optional<std::string_view> SectionNameOf(std::string_view line) {
    std::string_view trimmed = TrimIniBlanks(line);
    if (!trimmed.starts_with('[')) return std::nullopt;
    std::size_t close = trimmed.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimIniBlanks(trimmed.substr(1, close - 1));
}

// The first header at or after from whose name is section. Only a "[" with nothing but blanks
// before it on its line can open one, so the scan jumps from bracket to bracket. With
// sawNul, a NUL on the way stops it: sawNul is set, and nothing is found.
std::optional<LineSpan> FindSection(std::string_view text, std::size_t from,
                                    std::string_view section, bool* sawNul) {
    const char stop = sawNul ? '\0' : '[';
    for (std::size_t pos = FindEither(text, from, '[', stop); pos != std::string_view::npos;) {
        if (text[pos] == '\0') {
            *sawNul = true;
            return std::nullopt;
        }
        std::size_t start = pos;
        while (start > from && IsIniBlank(text[start - 1])) --start;
        LineSpan line = IniLineAt(text, pos);
        // The rest of the line is passed over: it is checked for a NUL on its own.
        if (sawNul &&
            FindEither(text.substr(0, line.end), pos, '\0', '\0') != std::string_view::npos) {
            *sawNul = true;
            return std::nullopt;
        }
        if (start == from || IsIniLineBreak(text[start - 1])) {
            line.begin = start;
            auto name = SectionNameOf(TextOf(text, line));
            if (name && EqualsIgnoringAsciiCase(*name, section)) return line;
        }
        pos = FindEither(text, line.end, '[', stop);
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
// are checked and trimmed already. The text is scanned once: for the section and, on the same
// pass, for a NUL, unless memo knows the answers.
std::error_code PlanEdit(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value, Splice& splice, EditMemo& memo) {
    // The reader ends every string at a NUL: a name or value holding one reads cut short.
    const auto nulFound = std::make_error_code(std::errc::illegal_byte_sequence);
    const std::string_view lineBreak = AddedLineBreak(text, IniLineAt);
    const std::size_t textStart = text.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    std::string keyLine = std::string(key) + "=" + std::string(value);

    // The nameless section is the lines before the first header; the reader looks there for it
    // before it looks at any header "[]".
    std::optional<LineSpan> header;
    std::size_t searchedTo = 0;  // what the search passed over holds no NUL
    bool sawNul = false;
    if (section.empty()) {
        header = LineSpan{textStart, textStart, textStart};
    } else if (memo.header && EqualsIgnoringAsciiCase(memo.section, section)) {
        header = memo.header;
    } else {
        header = FindSection(text, textStart, section, memo.freeOfNul ? nullptr : &sawNul);
        searchedTo = header ? header->begin : text.size();
    }
    if (sawNul) return nulFound;
    if (!memo.freeOfNul && FindEither(text, searchedTo, '\0', '\0') != std::string_view::npos)
        return nulFound;
    memo.freeOfNul = true;
    memo.section.assign(section);
    memo.header = header;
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
    EditMemo plain, folding;  // each shadow is made afresh for every value
    if (auto error = PlanEdit(text.Shadow(false), section, key, value, splice, plain)) return error;
    // A name that matches ours only when those letters fold is read one way by one reader and
    // the other way by another.
    if (PlanEdit(text.Shadow(true), section, key, value, folded, folding) || folded != splice)
        return std::make_error_code(std::errc::illegal_byte_sequence);
    bytes = {2 + 2 * splice.pos, 2 * splice.length, text.Encode(splice.text)};
    return {};
}

// The one change that sets key = value in content, in bytes.
std::error_code PlanValue(std::string_view content, std::string_view section, std::string_view key,
                          std::string_view value, Splice& bytes, EditMemo& memo) {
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
    return PlanEdit(content, section, key, value, bytes, memo);
}

// Sets each of values in text in turn, where it stands: a value of the same length as the old
// one moves no other byte. With undo, each change is recorded as the splice that takes it back.
std::error_code EditValues(std::string& text, std::span<const IniValue> values,
                           std::vector<Splice>* undo) {
    EditMemo memo;
    for (const IniValue& value : values) {
        Splice splice;
        if (auto error = PlanValue(text, value.section, value.key, value.value, splice, memo))
            return error;
        if (undo)
            undo->push_back(
                {splice.pos, splice.text.size(), text.substr(splice.pos, splice.length)});
        text.replace(splice.pos, splice.length, splice.text);
        if (memo.header && splice.pos < memo.header->next) memo.header.reset();
    }
    return {};
}

}  // namespace

std::error_code WithIniValue(std::string_view content, std::string_view section,
                             std::string_view key, std::string_view value, std::string& edited) {
    const IniValue one[] = {{section, key, value}};
    return WithIniValues(content, one, edited);
}

std::error_code WithIniValues(std::string_view content, std::span<const IniValue> values,
                              std::string& edited) {
    std::string result(content);
    if (auto error = EditValues(result, values, nullptr)) return error;
    edited = std::move(result);
    return {};
}

// The file's bytes are edited where they were read; the bytes before the edit are made again
// from the record of changes only for the fallback that needs them.
std::error_code TIniFile::ReplaceValues(const std::string& path, std::span<const IniValue> values) {
    FileContent current;
    if (auto error = ReadFileContent(path, current)) return error;
    std::vector<Splice> undo;
    if (auto error = EditValues(current.bytes, values, &undo)) return error;
    return ReplaceFileContent(path, current.bytes, [&] {
        std::string previous = current.bytes;
        for (auto change = undo.rbegin(); change != undo.rend(); ++change)
            previous.replace(change->pos, change->length, change->text);
        return previous;
    });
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
