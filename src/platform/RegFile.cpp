#include "RegFile.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "TextUtil.h"

namespace vorsilan {
namespace {

constexpr std::string_view kRegedit4 = "REGEDIT4";
constexpr std::string_view kRegedit5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kByteOrderMark = "\xFF\xFE";

// regedit starts a continuation line once a hex line reaches this many characters.
constexpr std::size_t kHexLineWidth = 77;

// Windows-1252 from 0x80 to 0x9F. The five bytes it leaves undefined stand for the C1 controls
// of the same number, as Windows converts them, so that every byte has a character and back.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool IsTextType(std::uint32_t type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The length of the well-formed UTF-8 sequence at text[i] (no overlong forms, no surrogates,
// nothing above U+10FFFF), with its character in code; 0 when none starts there.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, char32_t& code) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length;
    char32_t min;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool IsValidUtf8(std::string_view text) {
    char32_t code;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = Utf8SequenceAt(text, i, code);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte);
    }
    return out;
}

// The inverse of Windows1252ToUtf8; only ever given its results and ASCII.
std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char32_t code;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = Utf8SequenceAt(text, i, code);
        if (length == 0) {
            out.push_back('?');
            ++i;
            continue;
        }
        i += length;
        char byte = '?';
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            byte = static_cast<char>(code);
        } else {
            for (int k = 0; k < 32; ++k)
                if (kWindows1252High[k] == code) byte = static_cast<char>(0x80 + k);
        }
        out.push_back(byte);
    }
    return out;
}

void AppendUtf16Unit(std::string& out, char32_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

// Our text as UTF-16LE: well-formed UTF-8 as its characters, the three-byte form of a lone
// surrogate (which UTF16LeToText gives for one) as that surrogate, any other byte b as the lone
// surrogate U+DC00 + b.
std::string TextToUtf16Le(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    char32_t code;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = Utf8SequenceAt(text, i, code);
        if (length == 0) {
            auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
            if (i + 3 <= text.size() && byte(i) == 0xED && byte(i + 1) >= 0xA0 &&
                byte(i + 1) <= 0xBF && (byte(i + 2) & 0xC0) == 0x80) {
                char32_t surrogate = 0xD000 | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
                // A high surrogate stays lone only before a character or the end; before
                // anything that gives a low one the two would read back as a pair.
                bool lone = surrogate >= 0xDC00 || i + 3 == text.size() ||
                            Utf8SequenceAt(text, i + 3, code) != 0;
                if (lone && (surrogate < 0xDC80 || surrogate > 0xDCFF)) {
                    AppendUtf16Unit(out, surrogate);
                    i += 3;
                    continue;
                }
            }
            AppendUtf16Unit(out, 0xDC00 + byte(i));
            ++i;
            continue;
        }
        i += length;
        if (code >= 0x10000) {
            AppendUtf16Unit(out, 0xD800 + ((code - 0x10000) >> 10));
            AppendUtf16Unit(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            AppendUtf16Unit(out, code);
        }
    }
    return out;
}

// The inverse of TextToUtf16Le. A dangling last byte, half a character, is dropped.
std::string Utf16LeToText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t code = unit(i);
        if (code >= 0xD800 && code <= 0xDBFF && i + 3 < bytes.size()) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (code >= 0xDC80 && code <= 0xDCFF)
            out.push_back(static_cast<char>(code - 0xDC00));
        else
            AppendUtf8(out, code);  // a lone surrogate gets its three-byte form
    }
    return out;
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

    // A quoted string with the escapes regedit writes: \\, \", and Wine's \n, \r and \0.
    bool ReadQuoted(std::string& out) {
        if (!Take('"')) return false;
        out.clear();
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"') return true;
            if (c == '\\') {
                if (pos_ >= text_.size()) return false;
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

// What a line of a key block says.
enum class LineMeaning {
    NoValue,   // no `"Name"=` at its start
    Unknown,   // `"Name"=` followed by data this reader does not understand
    Value,     // `"Name"=data`
    Deletion,  // `"Name"=-`, which removes the value
};

// The text that the bytes of a hex(1), hex(2) or hex(7) value stand for: UTF-16LE in a Unicode
// file, the file's 8-bit encoding otherwise. A file whose text is UTF-8 may be plain ASCII, so
// its values follow the same rule as the text: UTF-8 when they are valid UTF-8.
std::string DecodeHexText(std::string_view bytes, RegFile::Encoding encoding) {
    switch (encoding) {
        case RegFile::Encoding::Utf16Le: return Utf16LeToText(bytes);
        case RegFile::Encoding::Utf8:
            if (IsValidUtf8(bytes)) return std::string(bytes);
            break;
        case RegFile::Encoding::Windows1252: break;
    }
    return Windows1252ToUtf8(bytes);
}

// Parses `"Name"=data` with optional blanks and a trailing `; comment`.
LineMeaning ParseValueLine(std::string_view text, RegFile::Encoding encoding, std::string& name,
                           RegValue& value, bool& quoted) {
    ValueLineReader reader(text);
    if (!ReadValueName(reader, name)) return LineMeaning::NoValue;
    reader.SkipBlanks();
    if (!reader.Take('=')) return LineMeaning::NoValue;
    reader.SkipBlanks();
    quoted = false;
    bool deletion = false;
    if (reader.Peek('"')) {
        std::string content;
        if (!reader.ReadQuoted(content)) return LineMeaning::Unknown;
        value = {REG_SZ, content + '\0'};
        quoted = true;
    } else if (reader.Take('-')) {
        deletion = true;
    } else if (reader.TakeWord("dword:")) {
        std::uint32_t number = 0;
        if (!reader.ReadHexNumber(number, 8)) return LineMeaning::Unknown;
        value = {REG_DWORD, std::string(4, '\0')};
        for (int i = 0; i < 4; ++i) value.data[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    } else if (reader.TakeWord("hex")) {
        std::uint32_t type = REG_BINARY;
        if (reader.Take('(') && !(reader.ReadHexNumber(type, 8) && reader.Take(')')))
            return LineMeaning::Unknown;
        if (!reader.Take(':')) return LineMeaning::Unknown;
        value.type = type;
        if (!reader.ReadHexBytes(value.data)) return LineMeaning::Unknown;
        if (IsTextType(type)) value.data = DecodeHexText(value.data, encoding);
    } else {
        return LineMeaning::Unknown;
    }
    reader.SkipBlanks();
    if (!reader.AtEndOrComment()) return LineMeaning::Unknown;
    return deletion ? LineMeaning::Deletion : LineMeaning::Value;
}

// True when the line starts a hex value, whose data may go on over the following lines.
bool StartsHexDigitValue(std::string_view text) {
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

// The bytes as regedit writes them: continuation lines once a line grows long.
void AppendHexBytes(std::string& line, std::string_view data, std::string_view lineBreak) {
    std::size_t column = line.size();
    char byte[4];
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(data[i]));
        line.append(byte);
        if (i + 1 == data.size()) break;
        line.push_back(',');
        column += 3;
        if (column >= kHexLineWidth) {
            line.append("\\").append(lineBreak).append("  ");
            column = 2;
        }
    }
}

// One value line in the given encoding's terms; an 8-bit file is only ever given ASCII.
std::string ValueLineIn(std::string_view name, const RegValue& value, RegFile::Encoding encoding,
                        std::string_view lineBreak) {
    std::string line = name.empty() ? "@" : Quoted(name);
    line += '=';
    std::string_view data = value.data;
    bool plainText = value.type == REG_SZ && data.ends_with('\0');
    if (plainText) {
        data.remove_suffix(1);
        for (char c : data)
            if (IsControl(static_cast<unsigned char>(c))) plainText = false;
        plainText = plainText && IsValidUtf8(data);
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
    char prefix[24] = "hex:";
    if (value.type != REG_BINARY) std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    line += prefix;
    std::string bytes = IsTextType(value.type) && encoding == RegFile::Encoding::Utf16Le
                            ? TextToUtf16Le(value.data)
                            : value.data;
    AppendHexBytes(line, bytes, lineBreak);
    return line;
}

// A file in neither format, or one that would not come back byte for byte.
std::error_code NotEditable() {
    return std::make_error_code(std::errc::illegal_byte_sequence);
}

bool IsBelow(std::string_view path, std::string_view ancestor) {
    return path.size() > ancestor.size() && path[ancestor.size()] == '\\' &&
           EqualsIgnoringAsciiCase(path.substr(0, ancestor.size()), ancestor);
}

struct Splice {
    std::size_t begin, end;
    std::string text;
};

// Applies splices given in text order.
std::string Spliced(const std::string& text, const std::vector<Splice>& splices) {
    std::string out;
    std::size_t from = 0;
    for (const Splice& splice : splices) {
        out.append(text, from, splice.begin - from).append(splice.text);
        from = splice.end;
    }
    return out.append(text, from, std::string::npos);
}

}  // namespace

struct RegFile::BlockLine {
    LineSpan first;        // the first physical line
    std::size_t end = 0;   // where the text of the last physical line ends
    std::size_t next = 0;  // where the line after it starts
    bool blank = false;
    LineMeaning meaning = LineMeaning::NoValue;
    std::string name;  // for any meaning but NoValue
    RegValue value;    // for LineMeaning::Value
    bool quoted = false;
};

// Calls visit(line, name) for every key header, in order, until visit returns true.
template <typename Visit>
void RegFile::ForEachHeader(Visit visit) const {
    if (editable_) ForEachBracketLine(text_, 0, visit);
}

// Calls visit(blockLine) for every logical line from blockStart up to the next key header,
// until visit returns true.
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
            if (trimmed.ends_with('\\') && StartsHexDigitValue(lineText)) {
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
            line.meaning = ParseValueLine(logical, encoding_, line.name, line.value, line.quoted);
        }
        if (visit(line)) return;
        offset = line.next;
    }
}

// Calls visit(blockLine) for every logical line of every block of the key, in order.
template <typename Visit>
void RegFile::ForEachValueLine(std::string_view keyPath, Visit visit) const {
    ForEachHeader([&](const LineSpan& header, std::string_view name) {
        if (EqualsIgnoringAsciiCase(name, keyPath))
            ForEachBlockLine(header.next, [&](const BlockLine& line) {
                visit(line);
                return false;
            });
        return false;
    });
}

RegFile RegFile::Parse(std::string_view bytes) {
    RegFile file;
    file.empty_ = bytes.empty();
    if (file.empty_) return file;
    if (bytes.starts_with(kByteOrderMark)) {
        std::string_view units = bytes.substr(kByteOrderMark.size());
        file.encoding_ = Encoding::Utf16Le;
        file.text_ = Utf16LeToText(units);
        // Text that would not be written back as it came is never edited.
        file.editable_ = units.size() % 2 == 0 && TextToUtf16Le(file.text_) == units;
    } else if (IsValidUtf8(bytes)) {
        file.encoding_ = Encoding::Utf8;
        file.text_ = std::string(bytes);
    } else {
        file.encoding_ = Encoding::Windows1252;
        file.text_ = Windows1252ToUtf8(bytes);
    }
    // regedit takes the signature from the first line only, after blanks.
    LineSpan first = LineAt(file.text_, 0);
    std::string_view signature = std::string_view(file.text_).substr(0, first.end);
    while (!signature.empty() && IsBlank(signature.front())) signature.remove_prefix(1);
    file.editable_ = file.editable_ && (signature == kRegedit4 || signature == kRegedit5);
    if (!file.editable_) {
        file.text_ = std::string(bytes);
        return file;
    }
    if (file.text_.find('\n') != std::string::npos) file.lineBreak_ = LineBreakOf(file.text_);
    return file;
}

std::string RegFile::Serialize() const {
    if (!editable_) return text_;
    switch (encoding_) {
        case Encoding::Utf16Le:
            if (empty_) return {};
            return std::string(kByteOrderMark) + TextToUtf16Le(text_);
        case Encoding::Utf8: return text_;
        case Encoding::Windows1252: return Utf8ToWindows1252(text_);
    }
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

// What we may write into this file as it is: anything into a Unicode file, ASCII only into an
// 8-bit one, which regedit reads in the system's code page, whichever that is.
bool RegFile::Fits(std::string_view text) const {
    return encoding_ == Encoding::Utf16Le || IsAscii(text);
}

std::error_code RegFile::AddKey(std::string_view keyPath) {
    if (!editable_) return NotEditable();
    if (BlockStart(keyPath) != std::string::npos) return {};
    if (empty_) {
        text_ = std::string(kRegedit5) + lineBreak_ + lineBreak_;
        encoding_ = Encoding::Utf16Le;
        empty_ = false;
    }
    if (!Fits(keyPath)) ConvertToUnicode();
    EndLine(text_, lineBreak_);
    // The text now ends in a line break; the last line starts after the one before it.
    std::size_t before = text_.size() < 2 ? std::string::npos : text_.rfind('\n', text_.size() - 2);
    LineSpan last = LineAt(text_, before == std::string::npos ? 0 : before + 1);
    bool lastBlank =
        TrimBlanks(std::string_view(text_).substr(last.begin, last.end - last.begin)).empty();
    if (!lastBlank) text_ += lineBreak_;
    text_.append("[").append(keyPath).append("]").append(lineBreak_);
    KeepMeaning();
    return {};
}

std::optional<RegValue> RegFile::Value(std::string_view keyPath, std::string_view name) const {
    std::optional<RegValue> found;
    ForEachValueLine(keyPath, [&](const BlockLine& line) {
        if (line.meaning == LineMeaning::NoValue || line.meaning == LineMeaning::Unknown ||
            !EqualsIgnoringAsciiCase(line.name, name))
            return;
        if (line.meaning == LineMeaning::Deletion)
            found.reset();
        else
            found = line.value;
    });
    return found;
}

std::error_code RegFile::SetValue(std::string_view keyPath, std::string_view name,
                                  const RegValue& value) {
    if (!editable_) return NotEditable();
    for (char c : name)
        if (IsControl(static_cast<unsigned char>(c)))
            return std::make_error_code(std::errc::invalid_argument);
    if (BlockStart(keyPath) == std::string::npos) {
        if (!HasKey(keyPath)) return std::make_error_code(std::errc::no_such_file_or_directory);
        AddKey(keyPath);  // a key known only from a key below it gets a block of its own
    }
    if (!Fits(name) || (IsTextType(value.type) && !Fits(value.data))) ConvertToUnicode();

    // The last line for the name is the one regedit's import keeps, so it is the one to replace,
    // whether this reader understands it or not.
    std::optional<BlockLine> existing;
    ForEachValueLine(keyPath, [&](const BlockLine& line) {
        if (line.meaning != LineMeaning::NoValue && EqualsIgnoringAsciiCase(line.name, name))
            existing = line;
    });
    if (existing) {
        // The line keeps its name's first spelling and its own line break.
        std::string replacement = LineFor(existing->name, value);
        text_ = Spliced(text_, {{existing->first.begin, existing->end, replacement}});
    } else {
        std::size_t insertAt = BlockStart(keyPath);  // after the header, or the last non-blank
        ForEachBlockLine(insertAt, [&](const BlockLine& line) {
            if (!line.blank) insertAt = line.next;
            return false;
        });
        std::string before = text_.substr(0, insertAt);
        EndLine(before, lineBreak_);
        text_ = before + LineFor(name, value) + lineBreak_ + text_.substr(insertAt);
    }
    KeepMeaning();
    return {};
}

std::string RegFile::LineFor(std::string_view name, const RegValue& value) const {
    return ValueLineIn(name, value, encoding_, lineBreak_);
}

// Makes the file the 5.00 export regedit would write of it: Unicode text, the 5.00 signature,
// and the text values in hex form re-encoded as UTF-16. Every other line stays as it is.
void RegFile::ConvertToUnicode() {
    if (encoding_ == Encoding::Utf16Le) return;
    std::vector<Splice> splices;
    LineSpan first = LineAt(text_, 0);
    if (TrimBlanks(std::string_view(text_).substr(0, first.end)) == kRegedit4)
        splices.push_back({0, first.end, std::string(kRegedit5)});
    ForEachHeader([&](const LineSpan& header, std::string_view) {
        ForEachBlockLine(header.next, [&](const BlockLine& line) {
            if (line.meaning == LineMeaning::Value && !line.quoted && IsTextType(line.value.type))
                splices.push_back(
                    {line.first.begin, line.end,
                     ValueLineIn(line.name, line.value, Encoding::Utf16Le, lineBreak_)});
            return false;
        });
        return false;
    });
    text_ = Spliced(text_, splices);
    encoding_ = Encoding::Utf16Le;
}

// An edit of a Windows-1252 file can leave it valid UTF-8, which the next reading would take it
// for: its text, or the text values in hex form, would then change their meaning.
void RegFile::KeepMeaning() {
    if (encoding_ != Encoding::Windows1252) return;
    std::string bytes = Serialize();
    if (!IsValidUtf8(bytes)) return;
    bool changes = !IsAscii(bytes);
    ForEachHeader([&](const LineSpan& header, std::string_view) {
        ForEachBlockLine(header.next, [&](const BlockLine& line) {
            changes = changes || (line.meaning == LineMeaning::Value && !line.quoted &&
                                  IsTextType(line.value.type) && !IsAscii(line.value.data));
            return changes;
        });
        return changes;
    });
    if (changes) ConvertToUnicode();
}

std::string RegFile::ValueLine(std::string_view name, const RegValue& value) {
    return ValueLineIn(name, value, Encoding::Utf16Le, "\r\n");
}

}  // namespace vorsilan
