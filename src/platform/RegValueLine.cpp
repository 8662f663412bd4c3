#include "RegValueLine.h"

#include <cstdio>

#include "TextUtil.h"

namespace vorsilan {
namespace {

// regedit starts a continuation line once a hex line reaches this many characters.
constexpr std::size_t kHexLineWidth = 77;

// The cast keeps bytes from 0x80 up, the parts of multi-byte characters, from looking negative and
// so counting as controls.
bool HoldsControl(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

// A cursor over one logical value line. Every Read* returns false, and leaves the cursor
// anywhere, when the text there is not what it expects.
class ValueLineReader {
public:
    explicit ValueLineReader(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (pos_ < text_.size() && IsSpaceOrTab(text_[pos_])) ++pos_;
    }
    bool Take(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    bool TakeWord(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }
    bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

    // A quoted string with the escapes regedit writes: \\, \", and Wine's \n, \r and \0.
    bool ReadQuoted(std::string& out) {
        if (!Take('"')) return false;
        out.clear();
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"') return true;
            if (c == '\\') {
                if (pos_ >= text_.size()) return false;
                // An unknown escape fails the whole string instead of being guessed at, so the
                // line is not taken for a value with altered text.
                switch (text_[pos_++]) {
                    case '\\': c = '\\'; break;
                    case '"': c = '"'; break;
                    case 'n': c = '\n'; break;
                    case 'r': c = '\r'; break;
                    case '0': c = '\0'; break;
                    default: return false;
                }
            }
            out.push_back(c);
        }
        return false;  // unterminated
    }

    // Digits are counted with leading zeros. Callers pass 8 as the limit, which fills 32 bits
    // exactly, so out cannot overflow.
    bool ReadHexNumber(std::uint32_t& out, std::size_t maxDigits) {
        std::size_t digits = 0;
        out = 0;
        while (pos_ < text_.size() && HexDigitValue(text_[pos_]) >= 0) {
            if (++digits > maxDigits) return false;
            out = out * 16 + static_cast<std::uint32_t>(HexDigitValue(text_[pos_++]));
        }
        return digits > 0;
    }

    // Comma-separated bytes of two hexadecimal digits each; the list may be empty.
    bool ReadHexBytes(std::string& out) {
        out.clear();
        SkipBlanks();
        if (AtEndOrComment()) return true;
        for (;;) {
            SkipBlanks();
            if (pos_ + 2 > text_.size()) return false;
            int high = HexDigitValue(text_[pos_]), low = HexDigitValue(text_[pos_ + 1]);
            if (high < 0 || low < 0) return false;
            pos_ += 2;
            out.push_back(static_cast<char>(high * 16 + low));
            SkipBlanks();
            // A comma demands another byte after it, so "01," fails while "01" succeeds.
            if (!Take(',')) return true;
        }
    }

    bool AtEndOrComment() const { return pos_ >= text_.size() || text_[pos_] == ';'; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The default value "@" is represented by an empty name, and a quoted empty name gives the same
// result.
bool ReadValueName(ValueLineReader& reader, std::string& name) {
    reader.SkipBlanks();
    if (reader.Take('@')) {
        name.clear();
        return true;
    }
    return reader.ReadQuoted(name);
}

// True when the line starts a hex value, whose data may go on over the following lines.
bool StartsHexValue(std::string_view text) {
    ValueLineReader reader(text);
    std::string name;
    if (!ReadValueName(reader, name)) return false;
    reader.SkipBlanks();
    if (!reader.Take('=')) return false;
    reader.SkipBlanks();
    return reader.TakeWord("hex");
}

// Only backslash and quote are escaped here, so control characters have to be ruled out before the
// call.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// The bytes as regedit writes them: continuation lines once a line grows long.
void AppendHexBytes(std::string& line, std::string_view data, std::string_view lineBreak) {
    // The name and prefix count towards the width. After an 8-character start such as "a"=hex: the
    // column reaches 8 + 23 * 3 = 77, so the first line takes 23 bytes; a continuation line starts
    // at 2 and takes 25.
    std::size_t column = line.size();
    char byte[4];
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Without the cast a negative char would be widened to an int and print as eight digits,
        // which the buffer cannot hold.
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(data[i]));
        line.append(byte);
        // Leaving before the comma keeps a list from ending in a comma or an empty continuation
        // line, neither of which ReadHexBytes would accept.
        if (i + 1 == data.size()) break;
        line.push_back(',');
        column += 3;
        if (column >= kHexLineWidth) {
            line.append("\\").append(lineBreak).append("  ");
            column = 2;
        }
    }
}

}  // namespace

ParsedValueLine ParseValueLine(std::string_view line, RegEncoding encoding) {
    ParsedValueLine parsed;
    ValueLineReader reader(line);
    if (!ReadValueName(reader, parsed.name)) return parsed;
    reader.SkipBlanks();
    if (!reader.Take('=')) return parsed;
    reader.SkipBlanks();
    // From here on the line has a name and an equals sign, so each early return below reports
    // Unknown. The value may be half filled by then; only the meaning tells whether it counts.
    parsed.meaning = ValueLineMeaning::Unknown;
    RegValue& value = parsed.value;
    bool deletion = false;
    if (reader.Peek('"')) {
        std::string content;
        if (!reader.ReadQuoted(content)) return parsed;
        // The terminating NUL belongs to the data of an Sz value although the file does not show
        // it.
        value = {RegType::Sz, content + '\0'};
        parsed.quoted = true;
    } else if (reader.Take('-')) {
        deletion = true;
    } else if (reader.TakeWord("dword:")) {
        std::uint32_t number = 0;
        if (!reader.ReadHexNumber(number, 8)) return parsed;
        value = {RegType::Dword, std::string(4, '\0')};
        // The data is little-endian: dword:00000102 is stored as 02 01 00 00.
        for (int i = 0; i < 4; ++i) value.data[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    } else if (reader.TakeWord("hex")) {
        auto type = static_cast<std::uint32_t>(RegType::Binary);
        // The type number is hexadecimal too. Plain "hex:" keeps Binary, and empty parentheses
        // fail because a number needs at least one digit.
        if (reader.Take('(') && !(reader.ReadHexNumber(type, 8) && reader.Take(')'))) return parsed;
        if (!reader.Take(':')) return parsed;
        value.type = RegType{type};
        if (!reader.ReadHexBytes(value.data)) return parsed;
        if (IsRegTextType(value.type)) value.data = HexBytesToText(value.data, encoding);
    } else {
        return parsed;
    }
    reader.SkipBlanks();
    if (!reader.AtEndOrComment()) return parsed;
    parsed.meaning = deletion ? ValueLineMeaning::Deletion : ValueLineMeaning::Value;
    return parsed;
}

LogicalLine LogicalLineAt(std::string_view text, const LineSpan& first) {
    LogicalLine line{first, first.end, first.next, std::string(TextOf(text, first))};
    std::string_view trimmed = TrimSpacesAndTabs(line.text);
    if (!trimmed.ends_with('\\') || !StartsHexValue(line.text)) return line;
    while (TrimSpacesAndTabs(line.text).ends_with('\\') && line.next < text.size()) {
        LineSpan more = RegLineAt(text, line.next);
        std::string_view continued = TrimSpacesAndTabs(TextOf(text, more));
        if (continued.empty() || HexDigitValue(continued.front()) < 0) break;
        line.text = std::string(TrimSpacesAndTabs(line.text));
        line.text.pop_back();
        line.text += continued;
        line.end = more.end;
        line.next = more.next;
    }
    return line;
}

bool IsWritableValueName(std::string_view name) {
    return !HoldsControl(name);
}

// The name is written without a check, so callers should have passed it through
// IsWritableValueName first.
std::string FormatValueLine(std::string_view name, const RegValue& value, RegEncoding encoding,
                            std::string_view lineBreak) {
    std::string line = name.empty() ? "@" : Quoted(name);
    line += '=';
    std::string_view data = value.data;
    // Reading a quoted string adds a NUL, so text without one must go out as hex to come back
    // unchanged. Inner NULs, other controls and invalid UTF-8 lead to hex as well.
    bool plainText = value.type == RegType::Sz && data.ends_with('\0');
    if (plainText) {
        data.remove_suffix(1);
        plainText = !HoldsControl(data) && IsValidUtf8(data);
    }
    if (plainText) return line + Quoted(data);
    // A Dword of any other size cannot be shown as one number and becomes hex(4) with its raw
    // bytes.
    if (value.type == RegType::Dword && value.data.size() == 4) {
        std::uint32_t number = 0;
        for (int i = 3; i >= 0; --i)
            number = number * 256 + static_cast<unsigned char>(value.data[i]);
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        return line + text;
    }
    char prefix[24] = "hex:";
    if (value.type != RegType::Binary)
        std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(value.type));
    line += prefix;
    // Both branches yield a temporary string that lives until the call returns, so passing it as a
    // view is sound.
    AppendHexBytes(line,
                   IsRegTextType(value.type) ? TextToHexBytes(value.data, encoding) : value.data,
                   lineBreak);
    return line;
}

}  // namespace vorsilan
