#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "RegText.h"
#include "RegValueLine.h"

namespace vorsilan {

// A registry export as regedit writes and reads it, held line by line so that it can be edited
// and written back with every line it did not change, or did not understand, kept as it stood.
// This is the document: its signature, key headers and blocks, and the edits; the bytes and
// their encodings are RegText.h's, the values and their lines RegValueLine.h's. Two signatures on
// the first line are known, "Windows Registry Editor Version 5.00" and "REGEDIT4"; the file is
// either UTF-16LE with a byte-order mark, or 8-bit: UTF-8 when it is valid UTF-8, Windows-1252
// otherwise. An empty file is a new store and becomes a 5.00 file. Key paths are full
// ("HKEY_LOCAL_MACHINE\Software\Harvask"); key and value names match without regard to ASCII case
// and keep their first spelling. When a name has several value lines in a key, the last one counts,
// as in regedit's import.
class RegFile {
public:
    using Encoding = RegEncoding;

    static RegFile Parse(std::string_view bytes);
    std::string Serialize() const;

    // False for a file in neither format (or one whose text would not come back byte for
    // byte): it has no keys, and no edit changes it.
    bool IsEditable() const { return editable_; }
    Encoding TextEncoding() const { return encoding_; }

    // True when the key has a block of its own, or one below it (which implies it exists).
    bool HasKey(std::string_view keyPath) const;
    // Adds an empty block for the key at the end unless it has a block already. Fails with
    // std::errc::illegal_byte_sequence, with nothing changed, when the file is not editable.
    std::error_code AddKey(std::string_view keyPath);

    // The value as the key's last line for it gives it, nullopt when there is none or that
    // line deletes the value (no error: a lookup).
    std::optional<RegValue> Value(std::string_view keyPath, std::string_view name) const;
    // The names of the values the key has (those Value finds), each in its first spelling, in the
    // order of their first lines. Empty for a key without a block.
    std::vector<std::string> ValueNames(std::string_view keyPath) const;
    // Replaces the key's last line for the value in place, understood or not, or adds one after
    // the first block's last non-blank line. An 8-bit file takes only ASCII from us: anything
    // else turns the whole file into a 5.00 export first. Changes nothing and fails with
    // std::errc::no_such_file_or_directory when the key does not exist, with
    // std::errc::illegal_byte_sequence when the file is not editable, or with
    // std::errc::invalid_argument when the name cannot be written (a control character in it).
    std::error_code SetValue(std::string_view keyPath, std::string_view name,
                             const RegValue& value);

    // The text of one value line as this store writes it into a 5.00 file, without the line
    // break, in UTF-8.
    static std::string ValueLine(std::string_view name, const RegValue& value);

private:
    // One logical line of a key block: a value line with its continuation lines, or any other
    // line.
    struct BlockLine;
    template <typename Visit>
    void ForEachHeader(Visit visit) const;
    template <typename Visit>
    void ForEachBlockLine(std::size_t blockStart, Visit visit) const;
    template <typename Visit>
    void ForEachValueLine(std::string_view keyPath, Visit visit) const;
    // Offset of the line after the key's first header, npos when it has none.
    std::size_t BlockStart(std::string_view keyPath) const;
    std::string LineFor(std::string_view name, const RegValue& value) const;
    bool Fits(std::string_view text) const;
    void ConvertToUnicode();
    void KeepMeaning();

    // The text in UTF-8 (see RegValue for bytes that are no UTF-8); every edit splices its own
    // bytes in and leaves the rest as it was. An uneditable file keeps its bytes as they came.
    std::string text_;
    Encoding encoding_ = Encoding::Utf16Le;
    bool editable_ = true;
    bool empty_ = true;
    std::string lineBreak_ = "\r\n";
};

}  // namespace vorsilan
