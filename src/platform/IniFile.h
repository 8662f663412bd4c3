#pragma once

#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace vorsilan {

// Sets edited to content with key = value in section, and changes nothing else, byte for byte.
// The lines and names are read as the host's Windows profile reader reads them; what the edit
// keeps, changes and adds, for 8-bit and UTF-16 files alike, is told in docs/core-ini.md ("What
// OK changes", "How the lines are read"), and carried out in IniFile.cpp. Fails, leaving edited as
// it was, with std::errc::illegal_byte_sequence when content cannot be edited safely (a reader
// could read it in more than one way), and with std::errc::invalid_argument when a name or value
// would break the file's lines or cannot be written in its encoding; docs/core-ini.md ("Writing
// safely") lists both.
std::error_code WithIniValue(std::string_view content, std::string_view section,
                             std::string_view key, std::string_view value, std::string& edited);

// One key = value of a section, for setting several in one change.
struct IniValue {
    std::string_view section, key, value;
};

// Sets edited to content with each of values set in turn: exactly the bytes that WithIniValue
// for the first, then for the next on its result and so on, would give. Fails as WithIniValue
// does for the first value it cannot set, leaving edited as it was.
std::error_code WithIniValues(std::string_view content, std::span<const IniValue> values,
                              std::string& edited);

// Writes values into one INI file, named in host form. Creating or destroying it touches no
// file; each WriteString or WriteStrings reads the file afresh, edits it and replaces it
// crash-safely, once.
class TIniFile {
public:
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

    const std::string& FileName() const { return fileName_; }

    // Sets key = value in section, creating the key, the section or the file as needed (the
    // file's folder must exist). The file is the one the name finds in any letter case, so a
    // "CORE.INI" is edited for "Core.ini"; only a file found in no spelling is created, under
    // the name as given. On Windows the file written is the one the host reads: the user's copy
    // in the virtual store when that exists, and a copy made from the file when the user may
    // not write the file itself (VirtualStore.h). Throws Exception "Unable to write to <file
    // name>" when the file cannot be edited safely or written; the file is then unchanged.
    void WriteString(std::string_view section, std::string_view key, std::string_view value) const;
    // Sets every one of values in one change of the file: one read, the edits in their order
    // (WithIniValues), one crash-safe replace. The file ends as WriteString for each in turn
    // would leave it, but it holds either all of them or none: a write killed on the way, or
    // one that fails, leaves it as it was. Throws as WriteString does.
    void WriteStrings(std::span<const IniValue> values) const;

private:
    // The platform part: which file gets the values (the POSIX build translates the name
    // through the Wine prefix's drives, the Windows build follows the virtual store).
    std::error_code WriteValues(std::span<const IniValue> values) const;
    // One read-modify-replace of the file at native path, with WithIniValues and
    // ReplaceFileContent (FileContent.h); both builds write every value through here.
    static std::error_code ReplaceValues(const std::string& path, std::span<const IniValue> values);

    std::string fileName_;
};

}  // namespace vorsilan
