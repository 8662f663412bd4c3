#include <windows.h>

#include <string>

#include "IniFile.h"
#include "LastError_win32.h"
#include "Utf16_win32.h"
#include "VirtualStore_p.h"

namespace vorsilan {
namespace {

bool IsFile(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates the folders above copy that are missing, below the drive.
void CreateFoldersAbove(const std::wstring& copy) {
    for (auto cut = copy.find(L'\\', 3); cut != std::wstring::npos; cut = copy.find(L'\\', cut + 1))
        ::CreateDirectoryW(copy.substr(0, cut).c_str(), nullptr);
}

}  // namespace

// The host, a 32-bit program without an execution level, reads its Core.ini as Windows'
// file virtualization gives it to a standard user: from the user's copy when that exists, else
// from the file itself. The values go into that same file, and only into it: the real file,
// where a copy shadows it, is what other users and elevated runs read, and stays theirs. Where
// the real file may not be written by this user, the copy is made from it first, as Windows
// makes it for the host. A read-only file stays a failure: that is its owner's own choice.
std::error_code TIniFile::WriteValues(std::span<const IniValue> values) const {
    const std::string copy = UserCopyPath(fileName_);
    const std::wstring wideCopy = Wide(copy);
    if (!copy.empty() && IsFile(wideCopy)) return ReplaceValues(copy, values);
    std::error_code error = ReplaceValues(fileName_, values);
    // Only a refusal of access makes the copy: a full disk or a file another program holds is
    // no reason for the host to read another file from now on.
    if (!error || copy.empty() || error != SystemError(ERROR_ACCESS_DENIED)) return error;
    const std::wstring file = Wide(fileName_);
    DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return error;
    CreateFoldersAbove(wideCopy);
    bool copied = IsFile(file);
    if (copied && !::CopyFileW(file.c_str(), wideCopy.c_str(), TRUE)) return LastError();
    if (std::error_code copyError = ReplaceValues(copy, values)) {
        if (copied) ::DeleteFileW(wideCopy.c_str());  // nothing shadows the real file after all
        return copyError;
    }
    return {};
}

}  // namespace vorsilan
