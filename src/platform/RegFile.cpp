#include "RegFile.h"

#include <cstdio>

#include "TextUtil.h"

namespace vorsilan {
namespace {

constexpr std::string_view kSignature = "REGEDIT4";

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// A cursor over one logical value line. Every Read* returns false, and leaves the cursor
// anywhere, when the text there is not what it expects.
class ValueLineReader {
public:
    explicit ValueLineReader(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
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

    // A quoted string in which only \\ and \" are escapes.
    bool ReadQuoted(std::string& out) {
        if (!Take('"')) return false;
        out.clear();
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"') return true;
            if (c == '\\') {
                if (pos_ >= text_.size() || (text_[pos_] != '\\' && text_[pos_] != '"'))
                    return false;
                c = text_[pos_++];
            }
            out.push_back(c);
        }
        return false;  // unterminated
    }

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
            if (!Take(',')) return true;
        }
    }

    bool AtEndOrComment() const { return pos_ >= text_.size() || text_[pos_] == ';'; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool ReadValueName(ValueLineReader& reader, std::string& name) {
    reader.SkipBlanks();
    if (reader.Take('@')) {
        name.clear();
        return true;
    }
    return reader.ReadQuoted(name);
}

// Parses `"Name"=data` with optional blanks and a trailing `; comment`.
bool ParseValueLine(std::string_view text, std::string& name, RegValue& value) {
    ValueLineReader reader(text);
    if (!ReadValueName(reader, name)) return false;
    reader.SkipBlanks();
    if (!reader.Take('=')) return false;
    reader.SkipBlanks();
    if (reader.Peek('"')) {
        std::string content;
        if (!reader.ReadQuoted(content)) return false;
        value = {REG_SZ, content + '\0'};
    } else if (reader.TakeWord("dword:")) {
        std::uint32_t number = 0;
        if (!reader.ReadHexNumber(number, 8)) return false;
        value = {REG_DWORD, std::string(4, '\0')};
        for (int i = 0; i < 4; ++i) value.data[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    } else if (reader.TakeWord("hex")) {
        std::uint32_t type = REG_BINARY;
        if (reader.Take('(') && !(reader.ReadHexNumber(type, 8) && reader.Take(')'))) return false;
        if (!reader.Take(':')) return false;
        value.type = type;
        if (!reader.ReadHexBytes(value.data)) return false;
    } else {
        return false;
    }
    reader.SkipBlanks();
    return reader.AtEndOrComment();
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

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string HexBytes(std::string_view data) {
    std::string out;
    char byte[4];
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(data[i]));
        if (i > 0) out.push_back(',');
        out.append(byte);
    }
    return out;
}

bool IsBelow(std::string_view path, std::string_view ancestor) {
    return path.size() > ancestor.size() && path[ancestor.size()] == '\\' &&
           EqualsIgnoringAsciiCase(path.substr(0, ancestor.size()), ancestor);
}

}  // namespace

struct RegFile::BlockLine {
    LineSpan first;        // the first physical line
    std::size_t end = 0;   // where the text of the last physical line ends
    std::size_t next = 0;  // where the line after it starts
    bool blank = false;
    std::optional<std::string> name;  // set for a line that holds a value
    RegValue value;
};

// Calls visit(line, name) for every key header, in order, until visit returns true.
template <typename Visit>
void RegFile::ForEachHeader(Visit visit) const {
    ForEachBracketLine(text_, 0, visit);
}

// Calls visit(blockLine) for every logical line from blockStart up to the next key header.
template <typename Visit>
void RegFile::ForEachBlockLine(std::size_t blockStart, Visit visit) const {
    std::string_view text = text_;
    for (std::size_t offset = blockStart; offset < text.size();) {
        BlockLine line;
        line.first = LineAt(text, offset);
        line.end = line.first.end;
        line.next = line.first.next;
        std::string_view lineText =
            text.substr(line.first.begin, line.first.end - line.first.begin);
        std::string_view trimmed = TrimBlanks(lineText);
        if (BracketedText(lineText)) return;  // the next key's header
        line.blank = trimmed.empty();
        if (!line.blank && (trimmed.front() == '"' || trimmed.front() == '@')) {
            std::string logical(lineText);
            // Hex data may go on over lines that end in a backslash. Only a line that goes on
            // with hex digits continues one; a key header, a blank line or another value after
            // a stray backslash is never swallowed.
            if (trimmed.ends_with('\\') && StartsHexValue(lineText)) {
                while (TrimBlanks(logical).ends_with('\\') && line.next < text.size()) {
                    LineSpan more = LineAt(text, line.next);
                    std::string_view continued =
                        TrimBlanks(text.substr(more.begin, more.end - more.begin));
                    if (continued.empty() || HexDigitValue(continued.front()) < 0) break;
                    logical = std::string(TrimBlanks(logical));
                    logical.pop_back();
                    logical += continued;
                    line.end = more.end;
                    line.next = more.next;
                }
            }
            std::string name;
            if (ParseValueLine(logical, name, line.value)) line.name = std::move(name);
        }
        if (visit(line)) return;
        offset = line.next;
    }
}

RegFile RegFile::Parse(std::string_view text) {
    RegFile file;
    file.text_ = std::string(text);
    if (text.find('\n') != std::string_view::npos) file.lineBreak_ = LineBreakOf(text);
    return file;
}

std::string RegFile::Serialize() const {
    return text_;
}

std::size_t RegFile::BlockStart(std::string_view keyPath) const {
    std::size_t start = std::string::npos;
    ForEachHeader([&](const LineSpan& line, std::string_view name) {
        if (!EqualsIgnoringAsciiCase(name, keyPath)) return false;
        start = line.next;
        return true;
    });
    return start;
}

bool RegFile::HasKey(std::string_view keyPath) const {
    bool found = false;
    ForEachHeader([&](const LineSpan&, std::string_view name) {
        found = EqualsIgnoringAsciiCase(name, keyPath) || IsBelow(name, keyPath);
        return found;
    });
    return found;
}

void RegFile::AddKey(std::string_view keyPath) {
    if (BlockStart(keyPath) != std::string::npos) return;
    // The signature counts where regedit puts it: on its own line before the first key.
    std::size_t firstHeader = text_.size();
    ForEachHeader([&](const LineSpan& line, std::string_view) {
        firstHeader = line.begin;
        return true;
    });
    bool hasSignature = false;
    for (std::size_t offset = 0; offset < firstHeader && !hasSignature;) {
        LineSpan line = LineAt(text_, offset);
        hasSignature = TrimBlanks(std::string_view(text_).substr(
                           line.begin, line.end - line.begin)) == kSignature;
        offset = line.next;
    }
    if (!hasSignature) text_ = std::string(kSignature) + lineBreak_ + lineBreak_ + text_;
    EndLine(text_, lineBreak_);
    // The text now ends in a line break; the last line starts after the one before it.
    std::size_t before = text_.size() < 2 ? std::string::npos : text_.rfind('\n', text_.size() - 2);
    LineSpan last = LineAt(text_, before == std::string::npos ? 0 : before + 1);
    bool lastBlank =
        text_.empty() ||
        TrimBlanks(std::string_view(text_).substr(last.begin, last.end - last.begin)).empty();
    if (!lastBlank) text_ += lineBreak_;
    text_.append("[").append(keyPath).append("]").append(lineBreak_);
}

std::optional<RegValue> RegFile::Value(std::string_view keyPath, std::string_view name) const {
    std::size_t start = BlockStart(keyPath);
    if (start == std::string::npos) return std::nullopt;
    std::optional<RegValue> found;
    ForEachBlockLine(start, [&](const BlockLine& line) {
        if (line.name && EqualsIgnoringAsciiCase(*line.name, name)) found = line.value;
        return found.has_value();
    });
    return found;
}

std::error_code RegFile::SetValue(std::string_view keyPath, std::string_view name,
                                  const RegValue& value) {
    for (char c : name)
        if (IsControl(static_cast<unsigned char>(c)))
            return std::make_error_code(std::errc::invalid_argument);
    std::size_t start = BlockStart(keyPath);
    if (start == std::string::npos) {
        if (!HasKey(keyPath)) return std::make_error_code(std::errc::no_such_file_or_directory);
        AddKey(keyPath);  // a key known only from a key below it gets a block of its own
        start = BlockStart(keyPath);
    }

    std::optional<BlockLine> existing;
    std::size_t insertAt = start;  // after the header, or after the last non-blank line
    ForEachBlockLine(start, [&](const BlockLine& line) {
        if (line.name && EqualsIgnoringAsciiCase(*line.name, name)) {
            existing = line;
            return true;
        }
        if (!line.blank) insertAt = line.next;
        return false;
    });
    if (existing) {
        // The line keeps its name's first spelling and its own line break.
        std::string replacement = ValueLine(*existing->name, value);
        text_ = text_.substr(0, existing->first.begin) + replacement + text_.substr(existing->end);
        return {};
    }
    std::string before = text_.substr(0, insertAt);
    EndLine(before, lineBreak_);
    text_ = before + ValueLine(name, value) + lineBreak_ + text_.substr(insertAt);
    return {};
}

std::string RegFile::ValueLine(std::string_view name, const RegValue& value) {
    std::string line = name.empty() ? "@" : Quoted(name);
    line += '=';
    std::string_view data = value.data;
    bool plainText = value.type == REG_SZ && data.ends_with('\0');
    if (plainText) {
        data.remove_suffix(1);
        for (char c : data)
            if (c == '\0' || IsControl(static_cast<unsigned char>(c))) plainText = false;
    }
    if (plainText) return line + Quoted(data);
    if (value.type == REG_DWORD && value.data.size() == 4) {
        std::uint32_t number = 0;
        for (int i = 3; i >= 0; --i)
            number = number * 256 + static_cast<unsigned char>(value.data[i]);
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        return line + text;
    }
    if (value.type == REG_BINARY) return line + "hex:" + HexBytes(value.data);
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    return line + prefix + HexBytes(value.data);
}

}  // namespace vorsilan
