#include "RegFile.h"

#include <cstdio>

#include "TextUtil.h"

namespace vorsilan {
namespace {

constexpr std::string_view kSignature = "REGEDIT4";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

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
                if (pos_ >= text_.size() || (text_[pos_] != '\\' && text_[pos_] != '"')) return false;
                c = text_[pos_++];
            }
            out.push_back(c);
        }
        return false;  // unterminated
    }

    bool ReadHexNumber(std::uint32_t& out, std::size_t maxDigits) {
        std::size_t digits = 0;
        out = 0;
        while (pos_ < text_.size() && HexValue(text_[pos_]) >= 0) {
            if (++digits > maxDigits) return false;
            out = out * 16 + static_cast<std::uint32_t>(HexValue(text_[pos_++]));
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
            int high = HexValue(text_[pos_]), low = HexValue(text_[pos_ + 1]);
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

std::string_view BreakOf(const std::string& raw) {
    if (raw.ends_with("\r\n")) return "\r\n";
    if (raw.ends_with('\n')) return "\n";
    if (raw.ends_with('\r')) return "\r";  // the text's last line, ending in a lone CR
    return "";
}

}  // namespace

RegFile RegFile::Parse(std::string_view text) {
    RegFile file;
    if (text.find('\n') != std::string_view::npos) file.lineBreak_ = LineBreakOf(text);
    bool signatureSeen = false;
    for (std::size_t offset = 0; offset < text.size();) {
        LineSpan line = LineAt(text, offset);
        std::string_view lineText = text.substr(line.begin, line.end - line.begin);
        std::string_view trimmed = TrimBlanks(lineText);
        Item item;
        std::size_t next = line.next;

        if (!signatureSeen && trimmed == kSignature) {
            item.kind = Kind::Signature;
            signatureSeen = true;
        } else if (trimmed.empty()) {
            item.blank = true;
        } else if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            item.kind = Kind::KeyHeader;
            item.name = std::string(trimmed.substr(1, trimmed.size() - 2));
            signatureSeen = true;  // a signature after the first key is just an unknown line
        } else if (trimmed.front() == '"' || trimmed.front() == '@') {
            // Hex data may go on over lines that end in a backslash.
            std::string logical(lineText);
            if (StartsHexValue(lineText)) {
                // Only a line that goes on with hex digits continues one; a key header, a blank
                // line or another value after a stray backslash is never swallowed.
                while (TrimBlanks(logical).ends_with('\\') && next < text.size()) {
                    LineSpan more = LineAt(text, next);
                    std::string_view continued =
                        TrimBlanks(text.substr(more.begin, more.end - more.begin));
                    if (continued.empty() || HexValue(continued.front()) < 0) break;
                    logical = std::string(TrimBlanks(logical));
                    logical.pop_back();
                    logical += continued;
                    next = more.next;
                }
            }
            if (ParseValueLine(logical, item.name, item.value)) item.kind = Kind::Value;
        }
        item.raw = std::string(text.substr(line.begin, next - line.begin));
        file.items_.push_back(std::move(item));
        offset = next;
    }
    return file;
}

std::string RegFile::Serialize() const {
    std::string text;
    for (const Item& item : items_) text += item.raw;
    return text;
}

std::string_view RegFile::LineBreak() const { return lineBreak_; }

std::optional<std::size_t> RegFile::KeyHeaderIndex(std::string_view keyPath) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].kind == Kind::KeyHeader && EqualsIgnoringAsciiCase(items_[i].name, keyPath))
            return i;
    return std::nullopt;
}

bool RegFile::HasKey(std::string_view keyPath) const {
    for (const Item& item : items_)
        if (item.kind == Kind::KeyHeader &&
            (EqualsIgnoringAsciiCase(item.name, keyPath) || IsBelow(item.name, keyPath)))
            return true;
    return false;
}

void RegFile::AddKey(std::string_view keyPath) {
    if (KeyHeaderIndex(keyPath)) return;
    bool hasSignature = false;
    for (const Item& item : items_) hasSignature = hasSignature || item.kind == Kind::Signature;
    if (!hasSignature) {
        Item signature{Kind::Signature, std::string(kSignature) + lineBreak_, {}, {}, false};
        Item blank{Kind::Other, lineBreak_, {}, {}, true};
        items_.insert(items_.begin(), {signature, blank});
    }
    EndLine(items_.back().raw, lineBreak_);
    if (!items_.back().blank) items_.push_back({Kind::Other, lineBreak_, {}, {}, true});
    items_.push_back({Kind::KeyHeader, "[" + std::string(keyPath) + "]" + lineBreak_,
                      std::string(keyPath), {}, false});
}

std::optional<RegValue> RegFile::Value(std::string_view keyPath, std::string_view name) const {
    auto header = KeyHeaderIndex(keyPath);
    if (!header) return std::nullopt;
    for (std::size_t i = *header + 1; i < items_.size() && items_[i].kind != Kind::KeyHeader; ++i)
        if (items_[i].kind == Kind::Value && EqualsIgnoringAsciiCase(items_[i].name, name))
            return items_[i].value;
    return std::nullopt;
}

bool RegFile::SetValue(std::string_view keyPath, std::string_view name, const RegValue& value) {
    for (char c : name)
        if (IsControl(static_cast<unsigned char>(c))) return false;
    if (!HasKey(keyPath)) return false;
    AddKey(keyPath);  // a key known only from a key below it gets a block of its own
    std::size_t header = *KeyHeaderIndex(keyPath);
    std::size_t lastNonBlank = header;
    for (std::size_t i = header + 1; i < items_.size() && items_[i].kind != Kind::KeyHeader; ++i) {
        Item& item = items_[i];
        if (item.kind == Kind::Value && EqualsIgnoringAsciiCase(item.name, name)) {
            item.raw = ValueLine(item.name, value) + std::string(BreakOf(item.raw));
            item.value = value;
            return true;
        }
        if (!item.blank) lastNonBlank = i;
    }
    EndLine(items_[lastNonBlank].raw, lineBreak_);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(lastNonBlank) + 1,
                  Item{Kind::Value, ValueLine(name, value) + lineBreak_, std::string(name), value,
                       false});
    return true;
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
        for (int i = 3; i >= 0; --i) number = number * 256 + static_cast<unsigned char>(value.data[i]);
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
