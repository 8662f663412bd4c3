#include <windows.h>

#include "FullPath_win32.h"
#include "Utf16_win32.h"
#include "VirtualStore.h"
#include "VirtualStore_p.h"

namespace vorsilan {
namespace {

std::string Environment(const wchar_t* name) {
    // Without a buffer the call returns the size including the terminating null, but on success
    // the second call leaves the null out, so a good result is below value.size().
    DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    size = ::GetEnvironmentVariableW(name, value.data(), size);
    if (size >= value.size()) return {};  // changed in between
    value.resize(size);
    return Utf8(value);
}

}  // namespace

std::string UserCopyPath(const std::string& hostPath) {
    VirtualizedFolders virtualized;
    // ProgramW6432 names the 64-bit Program Files to a 32-bit program as well.
    for (const wchar_t* name :
         {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432", L"ProgramData", L"SystemRoot"})
        if (std::string folder = Environment(name); !folder.empty())
            virtualized.folders.push_back(std::move(folder));
    std::string local = Environment(L"LOCALAPPDATA");
    if (local.empty()) return {};
    virtualized.store = local + "\\VirtualStore";

    std::wstring full;
    if (FullPathName(Wide(hostPath), full)) return {};
    return VirtualStoreCopyPath(Utf8(full), virtualized);
}

}  // namespace vorsilan
