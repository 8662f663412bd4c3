#include "RegFile.h"

#include <utility>
#include <vector>

#include "LineText.h"
#include "TextUtil.h"

namespace vorsilan {
namespace {

// The key path of a key header: a line whose text, trimmed, is "[" path "]"; nullopt for any
// other line. Unlike an INI section header, nothing may follow the "]".
std::optional<std::string_view> KeyHeaderName(std::string_view line) {
    std::string_view trimmed = TrimSpacesAndTabs(line);
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return std::nullopt;
    return trimmed.substr(1, trimmed.size() - 2);
}

// Calls visit(line, path) for every key header at or after from, in order, until visit returns
// true. Only a line that starts with "[" after blanks can be one, so the scan jumps from bracket
// to bracket instead of walking every line.
template <typename Visit>
void ForEachKeyHeader(std::string_view text, std::size_t from, Visit visit) {
    for (std::size_t pos = text.find('[', from); pos != std::string_view::npos;
         pos = text.find('[', pos)) {
        std::size_t lineStart = text.rfind('\n', pos);
        lineStart =
            lineStart == std::string_view::npos || lineStart + 1 < from ? from : lineStart + 1;
        LineSpan line = RegLineAt(text, lineStart);
        bool atStart = true;
        for (std::size_t i = lineStart; i < pos && atStart; ++i) atStart = IsSpaceOrTab(text[i]);
        if (atStart) {
            auto path = KeyHeaderName(TextOf(text, line));
            if (path && visit(line, *path)) return;
        }
        if (line.next <= pos) return;  // the last line, already looked at
        pos = line.next;
    }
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

struct RegFile::BlockLine : ParsedValueLine {
    LineSpan first;        // the first physical line
    std::size_t end = 0;   // where the text of the last physical line ends
    std::size_t next = 0;  // where the line after it starts
    bool blank = false;
};

// Calls visit(line, path) for every key header, in order, until visit returns true.
template <typename Visit>
void RegFile::ForEachHeader(Visit visit) const {
    if (editable_) ForEachKeyHeader(text_, 0, visit);
}

// Calls visit(blockLine) for every logical line from blockStart up to the next key header,
// until visit returns true.
template <typename Visit>
void RegFile::ForEachBlockLine(std::size_t blockStart, Visit visit) const {
    std::string_view text = text_;
    for (std::size_t offset = blockStart; offset < text.size();) {
        BlockLine line;
        line.first = RegLineAt(text, offset);
        line.end = line.first.end;
        line.next = line.first.next;
        std::string_view lineText = TextOf(text, line.first);
        if (KeyHeaderName(lineText)) return;  // the next key's header
        line.blank = TrimSpacesAndTabs(lineText).empty();
        if (!line.blank) {
            LogicalLine logical = LogicalLineAt(text, line.first);
            line.end = logical.end;
            line.next = logical.next;
            static_cast<ParsedValueLine&>(line) = ParseValueLine(logical.text, encoding_);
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
    RegDecodedText decoded = DecodeRegText(bytes);
    file.encoding_ = decoded.encoding;
    file.text_ = std::move(decoded.text);
    // regedit takes the signature from the first line only, after blanks. Text that would not
    // be written back as it came is never edited.
    LineSpan first = RegLineAt(file.text_, 0);
    std::string_view signature =
        TrimLeading(std::string_view(file.text_).substr(0, first.end), IsSpaceOrTab);
    file.editable_ =
        decoded.exact && (signature == kRegedit4Signature || signature == kRegedit5Signature);
    if (!file.editable_) {
        file.text_ = std::string(bytes);
        return file;
    }
    if (file.text_.find('\n') != std::string::npos)
        file.lineBreak_ = AddedLineBreak(file.text_, RegLineAt);
    return file;
}

std::string RegFile::Serialize() const {
    if (!editable_ || empty_) return text_;
    return EncodeRegText(text_, encoding_);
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
        text_ = std::string(kRegedit5Signature) + lineBreak_ + lineBreak_;
        encoding_ = Encoding::Utf16Le;
        empty_ = false;
    }
    if (!Fits(keyPath)) ConvertToUnicode();
    EndRegLine(text_, lineBreak_);
    // The text now ends in a line break; the last line starts after the one before it.
    std::size_t before = text_.size() < 2 ? std::string::npos : text_.rfind('\n', text_.size() - 2);
    LineSpan last = RegLineAt(text_, before == std::string::npos ? 0 : before + 1);
    bool lastBlank = TrimSpacesAndTabs(TextOf(text_, last)).empty();
    if (!lastBlank) text_ += lineBreak_;
    text_.append("[").append(keyPath).append("]").append(lineBreak_);
    KeepMeaning();
    return {};
}

std::optional<RegValue> RegFile::Value(std::string_view keyPath, std::string_view name) const {
    std::optional<RegValue> found;
    ForEachValueLine(keyPath, [&](const BlockLine& line) {
        if (line.meaning == ValueLineMeaning::NoValue ||
            line.meaning == ValueLineMeaning::Unknown || !EqualsIgnoringAsciiCase(line.name, name))
            return;
        if (line.meaning == ValueLineMeaning::Deletion)
            found.reset();
        else
            found = line.value;
    });
    return found;
}

std::vector<std::string> RegFile::ValueNames(std::string_view keyPath) const {
    std::vector<std::string> names;
    ForEachValueLine(keyPath, [&](const BlockLine& line) {
        if (line.meaning == ValueLineMeaning::NoValue) return;
        for (const std::string& name : names)
            if (EqualsIgnoringAsciiCase(name, line.name)) return;
        names.emplace_back(line.name);
    });
    std::erase_if(names, [&](const std::string& name) { return !Value(keyPath, name); });
    return names;
}

std::error_code RegFile::SetValue(std::string_view keyPath, std::string_view name,
                                  const RegValue& value) {
    if (!editable_) return NotEditable();
    if (!IsWritableValueName(name)) return std::make_error_code(std::errc::invalid_argument);
    if (BlockStart(keyPath) == std::string::npos) {
        if (!HasKey(keyPath)) return std::make_error_code(std::errc::no_such_file_or_directory);
        AddKey(keyPath);  // a key known only from a key below it gets a block of its own
    }
    if (!Fits(name) || (IsRegTextType(value.type) && !Fits(value.data))) ConvertToUnicode();

    // The last line for the name is the one regedit's import keeps, so it is the one to replace,
    // whether this reader understands it or not.
    std::optional<BlockLine> existing;
    ForEachValueLine(keyPath, [&](const BlockLine& line) {
        if (line.meaning != ValueLineMeaning::NoValue && EqualsIgnoringAsciiCase(line.name, name))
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
        EndRegLine(before, lineBreak_);
        text_ = before + LineFor(name, value) + lineBreak_ + text_.substr(insertAt);
    }
    KeepMeaning();
    return {};
}

std::string RegFile::LineFor(std::string_view name, const RegValue& value) const {
    return FormatValueLine(name, value, encoding_, lineBreak_);
}

// Makes the file the 5.00 export regedit would write of it: Unicode text, the 5.00 signature,
// and the text values in hex form re-encoded as UTF-16. Every other line stays as it is.
void RegFile::ConvertToUnicode() {
    if (encoding_ == Encoding::Utf16Le) return;
    std::vector<Splice> splices;
    LineSpan first = RegLineAt(text_, 0);
    if (TrimSpacesAndTabs(TextOf(text_, first)) == kRegedit4Signature)
        splices.push_back({0, first.end, std::string(kRegedit5Signature)});
    ForEachHeader([&](const LineSpan& header, std::string_view) {
        ForEachBlockLine(header.next, [&](const BlockLine& line) {
            if (line.meaning == ValueLineMeaning::Value && !line.quoted &&
                IsRegTextType(line.value.type))
                splices.push_back(
                    {line.first.begin, line.end,
                     FormatValueLine(line.name, line.value, Encoding::Utf16Le, lineBreak_)});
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
            changes = changes || (line.meaning == ValueLineMeaning::Value && !line.quoted &&
                                  IsRegTextType(line.value.type) && !IsAscii(line.value.data));
            return changes;
        });
        return changes;
    });
    if (changes) ConvertToUnicode();
}

std::string RegFile::ValueLine(std::string_view name, const RegValue& value) {
    return FormatValueLine(name, value, Encoding::Utf16Le, "\r\n");
}

}  // namespace vorsilan
