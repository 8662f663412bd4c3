#pragma once

// The Windows build only: the absolute form of a path, as GetFullPathNameW gives it.
#include <windows.h>

#include <string>

namespace vorsilan {

// path made absolute from the current folder; "" when the system gives none (GetLastError
// says why). The size is asked first, then the name.
inline std::wstring FullPath(const std::wstring& path) {
    DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return {};
    std::wstring full(size, L'\0');
    size = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (size == 0 || size >= full.size()) return {};  // changed in between
    full.resize(size);
    return full;
}

}  // namespace vorsilan
