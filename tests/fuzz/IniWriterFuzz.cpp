// Random INI bytes, section, key and value through the INI writer's edit. It must either refuse
// the text, or change exactly the one line it sets (or add it, with its section), keep every
// other line byte for byte, and leave the first matching section reading back the new value. A
// text with a UTF-16 byte-order mark is checked unit for unit, through its UTF-8 form.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "Lines.h"
#include "platform/IniFile.h"
#include "support/Utf16.h"

using namespace vorsilan;
using namespace vorsilan::fuzz;
using vorsilan::test::UnitsOf;
using vorsilan::test::Utf8FromUnits;

namespace {

// The profile reader's rules, written out again independently of the writer: a line ends at
// CRLF, LF or a lone CR; space, tab, \v, \f and ^Z are blanks.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// An independent reader: the value of the first matching key line in the first matching
// section (none for a line without "="), and how many key lines of that name the section holds.
// The nameless section is the lines before the first header. text is without byte-order mark.
struct Found {
    bool section = false;
    std::optional<std::string> value;
    int count = 0;
};

Found Read(std::string_view text, std::string_view section, std::string_view key) {
    Found found;
    bool inside = Trim(section).empty();
    found.section = inside;
    for (std::string_view raw : SplitLinesAtAnyBreak(text)) {
        std::string_view line = raw.substr(0, raw.find_first_of("\r\n"));
        std::string_view trimmed = Trim(line);
        if (trimmed.empty()) continue;
        std::size_t close = trimmed.rfind(']');
        if (trimmed.front() == '[' && close != std::string_view::npos) {
            if (inside) break;
            inside = SameIgnoringCase(Trim(trimmed.substr(1, close - 1)), Trim(section));
            found.section = found.section || inside;
            continue;
        }
        if (!inside) continue;
        auto equals = trimmed.find('=');
        if (!SameIgnoringCase(Trim(trimmed.substr(0, equals)), Trim(key))) continue;
        if (++found.count == 1 && equals != std::string_view::npos)
            found.value = std::string(Trim(trimmed.substr(equals + 1)));
    }
    return found;
}

bool Breaks(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xC2 ? 0
                                   : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3
                                   : lead < 0xF5 ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size()) return false;
        unsigned code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
            return false;
        i += length;
    }
    return true;
}

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    std::string section = input.ConsumeRandomLengthString(24);
    std::string key = input.ConsumeRandomLengthString(24);
    std::string value = input.ConsumeRandomLengthString(24);
    std::string content = input.ConsumeRemainingBytesAsString();

    std::string edited;
    bool refused = static_cast<bool>(WithIniValue(content, section, key, value, edited));
    const bool bigEndian = content.starts_with("\xFE\xFF");
    const bool utf16 = bigEndian || content.starts_with("\xFF\xFE");
    std::u16string units = UnitsOf(std::string_view(content).substr(utf16 ? 2 : 0), bigEndian);
    bool textOk = utf16 ? content.size() % 2 == 0 && units.find(u'\0') == std::u16string::npos
                        : content.find('\0') == std::string::npos;
    std::string_view trimmedKey = Trim(key);
    bool namesOk = !Breaks(section) && !Breaks(key) && !Breaks(value) && !trimmedKey.empty() &&
                   trimmedKey.find('=') == std::string_view::npos && !trimmedKey.starts_with(';') &&
                   !trimmedKey.starts_with('[') &&
                   !(Trim(section).empty() && trimmedKey.starts_with("\xEF\xBB\xBF"));
    // In UTF-16 the names are matched in ASCII case only, and the value must have characters.
    if (utf16) namesOk = namesOk && IsAscii(section) && IsAscii(key) && IsUtf8(value);
    // Letters that fold into ASCII letters (I and i with and without dot, long s, the Kelvin
    // sign) may make a name one reader matches and another does not: refusing is allowed.
    const bool mayRefuse =
        utf16 && units.find_first_of(u"\u0130\u0131\u017F\u212A") != std::u16string::npos;
    if (refused) {
        if (textOk && namesOk && !mayRefuse) Fail("refused an editable text");
        return 0;
    }
    if (!textOk || !namesOk) Fail("edited what it should have refused");

    // The text after its byte-order mark, which stays and is no line; UTF-16 as UTF-8.
    std::string text = content, editedText = edited;
    if (utf16) {
        if (edited.substr(0, 2) != content.substr(0, 2) || edited.size() % 2 != 0)
            Fail("the UTF-16 byte-order mark or unit size was lost");
        text = Utf8FromUnits(units);
        editedText = Utf8FromUnits(UnitsOf(std::string_view(edited).substr(2), bigEndian));
    } else if (text.starts_with("\xEF\xBB\xBF")) {
        if (!editedText.starts_with("\xEF\xBB\xBF")) Fail("the byte-order mark was lost");
        text.erase(0, 3);
        editedText.erase(0, 3);
    }

    Found before = Read(text, section, key);
    Found after = Read(editedText, section, key);
    std::string_view expected = Trim(value);
    if (!after.section || !after.value || *after.value != expected) Fail("new value not read back");
    if (after.count != std::max(before.count, 1)) Fail("key count changed");

    // Exactly one place changed: at most one line replaced (or given a line break), and at most
    // a section header and the key line added.
    LineDiff diff = DiffLines(SplitLinesAtAnyBreak(text), SplitLinesAtAnyBreak(editedText));
    if (diff.before.size() > 1 || diff.after.size() > 3) Fail("more than one place changed");
    if (diff.after.empty() && edited != content) Fail("a line was dropped");
    if (diff.before.size() == 1 && diff.after.size() > 1) {
        // The line before the addition only gains a line break.
        if (!GainsBreak(diff.before[0], diff.after[0])) Fail("a line before the addition changed");
    }
    return 0;
}
