#include <windows.h>

#include "VirtualStore.h"

namespace vorsilan {
namespace {

std::string Environment(const char* name) {
    DWORD size = ::GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return {};
    std::string value(size, '\0');
    size = ::GetEnvironmentVariableA(name, value.data(), size);
    value.resize(size);
    return value;
}

}  // namespace

std::string UserCopyPath(const std::string& hostPath) {
    VirtualizedFolders virtualized;
    // ProgramW6432 names the 64-bit Program Files to a 32-bit program as well.
    for (const char* name :
         {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "ProgramData", "SystemRoot"})
        if (std::string folder = Environment(name); !folder.empty())
            virtualized.folders.push_back(std::move(folder));
    std::string local = Environment("LOCALAPPDATA");
    if (local.empty()) return {};
    virtualized.store = local + "\\VirtualStore";

    DWORD size = ::GetFullPathNameA(hostPath.c_str(), 0, nullptr, nullptr);
    if (size == 0) return {};
    std::string full(size, '\0');
    size = ::GetFullPathNameA(hostPath.c_str(), size, full.data(), nullptr);
    if (size == 0 || size >= full.size()) return {};
    full.resize(size);
    return VirtualStoreCopyPath(full, virtualized);
}

}  // namespace vorsilan
