#include <windows.h>

#include "FileExists.h"
#include "Utf16_win32.h"
#include "VirtualStore_p.h"

namespace vorsilan {
namespace {

// The file search answers for names that exist; the name passed ends in "\Core.ini", so it
// holds no wildcard that could make the search match other names.
bool FoundAsFile(const std::string& path) {
    WIN32_FIND_DATAW data;
    HANDLE search = ::FindFirstFileW(Wide(path).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return false;
    ::FindClose(search);
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

// A file that exists only as the user's copy in the virtual store exists for the host, and so
// for the folder check.
bool FileExists(const std::string& hostPath) noexcept {
    if (FoundAsFile(hostPath)) return true;
    std::string copy = UserCopyPath(hostPath);
    return !copy.empty() && FoundAsFile(copy);
}

}  // namespace vorsilan
