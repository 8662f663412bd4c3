#pragma once

// The Windows build only: a path made absolute from the current folder, as the system makes it.
#include <windows.h>

#include <string>
#include <system_error>

#include "LastError_win32.h"

namespace vorsilan {

// The two calls of GetFullPathNameW, its size and then the path; a current folder that changed
// between them counts as a failure.
inline std::error_code FullPathName(const std::wstring& path, std::wstring& full) {
    DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return LastError();
    full.assign(size, L'\0');
    size = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (size == 0 || size >= full.size()) return LastError();
    full.resize(size);
    return {};
}

}  // namespace vorsilan
