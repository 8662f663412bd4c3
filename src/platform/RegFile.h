#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vorsilan {

// Registry value types, numbered as on Windows, whose headers name them the same way.
#ifndef REG_SZ
inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;
inline constexpr std::uint32_t REG_MULTI_SZ = 7;
#endif

struct RegValue {
    std::uint32_t type = REG_NONE;
    std::string data;  // the raw bytes; REG_SZ text carries its terminating NUL
    bool operator==(const RegValue&) const = default;
};

// A registry export in the regedit 4 text format, held line by line so that it can be edited
// and written back with every line it did not change, or did not understand, kept as it stood.
// Key paths are full ("HKEY_LOCAL_MACHINE\Software\Harvask"); key and value names match without
// regard to ASCII case and keep their first spelling.
class RegFile {
public:
    static RegFile Parse(std::string_view text);
    std::string Serialize() const;

    // True when the key has a block of its own, or one below it (which implies it exists).
    bool HasKey(std::string_view keyPath) const;
    // Adds an empty block for the key at the end unless it has a block already.
    void AddKey(std::string_view keyPath);

    // The value in the key's first block, nullopt when it is not there (no error: a lookup).
    std::optional<RegValue> Value(std::string_view keyPath, std::string_view name) const;
    // Replaces the value's line in place, or adds it after the block's last non-blank line.
    // Changes nothing and fails with std::errc::no_such_file_or_directory when the key does not
    // exist, or with std::errc::invalid_argument when the name cannot be written (a control
    // character in it).
    std::error_code SetValue(std::string_view keyPath, std::string_view name,
                             const RegValue& value);

    // The text of one value line as this store writes it, without the line break.
    static std::string ValueLine(std::string_view name, const RegValue& value);

private:
    // One logical line of a key block: a value line, with its continuation lines.
    struct BlockLine;
    template <typename Visit>
    void ForEachHeader(Visit visit) const;
    template <typename Visit>
    void ForEachBlockLine(std::size_t blockStart, Visit visit) const;
    // Offset of the line after the key's first header, npos when it has none.
    std::size_t BlockStart(std::string_view keyPath) const;

    // The text itself: every edit splices its own bytes in and leaves the rest as it was.
    std::string text_;
    std::string lineBreak_ = "\n";
};

}  // namespace vorsilan
