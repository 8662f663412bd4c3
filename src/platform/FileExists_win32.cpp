#include <windows.h>

#include "FileExists.h"

namespace vorsilan {

// The file search answers for names that exist; the name passed ends in "\Core.ini", so it
// holds no wildcard that could make the search match other names.
bool FileExists(const std::string& hostPath) noexcept {
    WIN32_FIND_DATAA data;
    HANDLE search = ::FindFirstFileA(hostPath.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return false;
    ::FindClose(search);
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace vorsilan
