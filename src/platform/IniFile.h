#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace vorsilan {

// Sets edited to content with key = value in section. Lines are read as the Windows profile
// reader reads them (see IniFile.cpp): a line ends at CRLF, LF or a lone CR; space, tab, \v, \f
// and ^Z are blanks; a header's name runs from its "[" to the last "]". Section and key names
// match after trimming, without regard to ASCII case; the first matching section and the first
// matching key line in it win, as they do for the reader; the nameless section (section "") is
// the lines before the first header. Every other line stays byte-for-byte:
// - a present key keeps its line up to and including the blanks after "="; the rest up to the
//   line break becomes value; a key line without "=" gets "=" value after its name;
// - a missing key is added after the last non-blank line of its section;
// - a missing section is added at the end, after a line break if the last line has none.
// Added lines end with the file's first line break, CRLF when it has none or it is a lone CR.
// A file that starts with a UTF-16 byte-order mark (FF FE or FE FF) is edited in UTF-16 of that
// byte order, by the same rules on its units; the added text is value and the names in UTF-16.
// Fails, leaving edited as it was, with std::errc::illegal_byte_sequence when content cannot be
// edited safely (a NUL byte in 8-bit text; in UTF-16 a NUL unit, an odd number of bytes, or a
// name that would match ours only where a reader folds letters beyond ASCII into ASCII ones),
// and with std::errc::invalid_argument when a name or value would break the file's lines, or,
// for a UTF-16 file, a name is not ASCII or the value is not UTF-8.
std::error_code WithIniValue(std::string_view content, std::string_view section,
                             std::string_view key, std::string_view value, std::string& edited);

// Writes values into one INI file, named in host form. Creating or destroying it touches no
// file; each WriteString reads the file afresh, edits it and replaces it crash-safely.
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

private:
    // The platform part: which file gets the value (the POSIX build translates the name through
    // the Wine prefix's drives, the Windows build follows the virtual store).
    std::error_code WriteValue(std::string_view section, std::string_view key,
                               std::string_view value) const;
    // One read-modify-replace of the file at native path, with WithIniValue and
    // ReplaceFileContent (FileContent.h); both builds write every value through here.
    static std::error_code ReplaceValue(const std::string& path, std::string_view section,
                                        std::string_view key, std::string_view value);

    std::string fileName_;
};

}  // namespace vorsilan
