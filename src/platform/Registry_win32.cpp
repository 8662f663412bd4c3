#include <windows.h>

#include <vector>

#include "Registry.h"

namespace vorsilan {
namespace {

HKEY RootHandle(RootKey root) {
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<std::uint32_t>(root)));
}

std::error_code SystemError(LONG status) {
    return {static_cast<int>(status), std::system_category()};
}

}  // namespace

TRegistry::TRegistry() = default;

std::error_code TRegistry::SystemCheckKey(const std::string& path) const {
    HKEY key = nullptr;
    LONG status = ::RegOpenKeyExA(RootHandle(root_), path.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (status != ERROR_SUCCESS) return SystemError(status);
    ::RegCloseKey(key);
    return {};
}

std::error_code TRegistry::SystemOpenKey(const std::string& path) {
    HKEY key = nullptr;
    LONG status = ::RegOpenKeyExA(RootHandle(root_), path.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (status != ERROR_SUCCESS) return SystemError(status);
    SystemCloseKey();
    openKey_ = key;
    return {};
}

std::error_code TRegistry::SystemCreateKey(const std::string& path) const {
    HKEY key = nullptr;
    LONG status =
        ::RegCreateKeyExA(RootHandle(root_), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return SystemError(status);
    ::RegCloseKey(key);
    return {};
}

TRegistry::ValueLookup TRegistry::SystemLookUpValue(const std::string& name) const {
    ValueLookup lookup;
    HKEY key = static_cast<HKEY>(openKey_);
    if (!key) {
        lookup.sizeError = SystemError(ERROR_INVALID_HANDLE);
        return lookup;
    }
    DWORD type = REG_NONE, size = 0;
    LONG status = ::RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS) {
        lookup.sizeError = SystemError(status);
        return lookup;
    }
    std::vector<BYTE> data(size);
    if (size > 0) {
        status = ::RegQueryValueExA(key, name.c_str(), nullptr, &type, data.data(), &size);
        if (status != ERROR_SUCCESS) {
            lookup.dataError = SystemError(status);
            return lookup;
        }
    }
    lookup.value.type = type;
    lookup.value.data.assign(reinterpret_cast<const char*>(data.data()), size);
    return lookup;
}

std::error_code TRegistry::SystemWriteString(const std::string& name, const std::string& value) {
    HKEY key = static_cast<HKEY>(openKey_);
    if (!key) return SystemError(ERROR_INVALID_HANDLE);
    return SystemError(::RegSetValueExA(key, name.c_str(), 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(value.c_str()),
                                        static_cast<DWORD>(value.size() + 1)));
}

void TRegistry::SystemCloseKey() {
    if (openKey_) ::RegCloseKey(static_cast<HKEY>(openKey_));
    openKey_ = nullptr;
}

}  // namespace vorsilan
