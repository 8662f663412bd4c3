#include <windows.h>

#include <string>

#include "IniFile.h"
#include "VirtualStore.h"

namespace vorsilan {
namespace {

std::error_code LastError() {
    // A failure that leaves no reason must still count as one.
    DWORD reason = ::GetLastError();
    return {static_cast<int>(reason != 0 ? reason : ERROR_WRITE_FAULT), std::system_category()};
}

// The system's profile writer, one call per value, exactly as asked.
std::error_code WriteProfileValue(const std::string& file, std::string_view section,
                                  std::string_view key, std::string_view value) {
    std::string sectionText(section), keyText(key), valueText(value);
    if (::WritePrivateProfileStringA(sectionText.c_str(), keyText.c_str(), valueText.c_str(),
                                     file.c_str()))
        return {};
    return LastError();
}

bool IsFile(const std::string& path) {
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates the folders above copy that are missing, below the drive.
void CreateFoldersAbove(const std::string& copy) {
    for (auto cut = copy.find('\\', 3); cut != std::string::npos; cut = copy.find('\\', cut + 1))
        ::CreateDirectoryA(copy.substr(0, cut).c_str(), nullptr);
}

}  // namespace

// The host, a 32-bit program without an execution level, reads its Core.ini as Windows'
// file virtualization gives it to a standard user: from the user's copy when that exists, else
// from the file itself. The value goes into that same file, and only into it: the real file,
// where a copy shadows it, is what other users and elevated runs read, and stays theirs. Where
// the real file may not be written by this user, the copy is made from it first, as Windows
// makes it for the host. A read-only file stays a failure: that is its owner's own choice.
std::error_code TIniFile::WriteValue(std::string_view section, std::string_view key,
                                     std::string_view value) const {
    std::string copy = UserCopyPath(fileName_);
    if (!copy.empty() && IsFile(copy)) return WriteProfileValue(copy, section, key, value);
    std::error_code error = WriteProfileValue(fileName_, section, key, value);
    if (!error || copy.empty() || error.value() != ERROR_ACCESS_DENIED) return error;
    DWORD attributes = ::GetFileAttributesA(fileName_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return error;
    CreateFoldersAbove(copy);
    bool copied = IsFile(fileName_);
    if (copied && !::CopyFileA(fileName_.c_str(), copy.c_str(), TRUE)) return LastError();
    if (std::error_code copyError = WriteProfileValue(copy, section, key, value)) {
        if (copied) ::DeleteFileA(copy.c_str());  // nothing shadows the real file after all
        return copyError;
    }
    return {};
}

}  // namespace vorsilan
