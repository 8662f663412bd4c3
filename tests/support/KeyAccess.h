#pragma once

// Windows only: registry keys made as an administrator would leave them for a standard user.
// Wine checks a key's rights while its wineserver runs, and forgets them when it ends.
#include <aclapi.h>
#include <windows.h>

#include <string>

namespace vorsilan::test {

// The registry view the program uses: the 32-bit one for HKEY_LOCAL_MACHINE, and for the user's
// copies below HKEY_CURRENT_USER the one both builds name alike.
inline REGSAM ViewOf(HKEY root) {
    return root == HKEY_LOCAL_MACHINE ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
}

// Gives everyone exactly access to the key (0: none at all); the owner may always change that
// again. The 32-bit view for HKEY_LOCAL_MACHINE, as the program sees it.
inline bool SetKeyAccess(HKEY root, const std::string& path, DWORD access) {
    HKEY key = nullptr;
    REGSAM view = ViewOf(root);
    if (RegOpenKeyExA(root, path.c_str(), 0, WRITE_DAC | view, &key) != ERROR_SUCCESS) return false;
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
    alignas(DWORD) BYTE aclBytes[256];
    auto* acl = reinterpret_cast<ACL*>(aclBytes);
    InitializeAcl(acl, sizeof aclBytes, ACL_REVISION);
    if (access != 0) AddAccessAllowedAce(acl, ACL_REVISION, access, everyone);
    DWORD status = SetSecurityInfo(key, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr,
                                   nullptr, acl, nullptr);
    FreeSid(everyone);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

// Full access again for everyone, then the key and everything below it goes.
inline void RemoveKey(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    REGSAM view = ViewOf(root);
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ | view, &key) == ERROR_SUCCESS) {
        char name[256];
        for (DWORD size = sizeof name; RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr,
                                                     nullptr) == ERROR_SUCCESS;
             size = sizeof name) {
            SetKeyAccess(root, path + "\\" + name, KEY_ALL_ACCESS);
            RemoveKey(root, path + "\\" + name);
            RegCloseKey(key);
            if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
                return;
        }
        RegCloseKey(key);
    }
    SetKeyAccess(root, path, KEY_ALL_ACCESS);
    RegDeleteKeyExA(root, path.c_str(), view, 0);
}

// Creates the key with a text value (none when name is empty).
inline bool MakeKey(HKEY root, const std::string& path, const std::string& name = {},
                    const std::string& text = {}) {
    HKEY key = nullptr;
    REGSAM view = ViewOf(root);
    if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    LONG status = ERROR_SUCCESS;
    if (!name.empty())
        status = RegSetValueExA(key, name.c_str(), 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

// Whether the key exists (in the program's view).
inline bool KeyFound(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    REGSAM view = ViewOf(root);
    LONG status = RegOpenKeyExA(root, path.c_str(), 0, READ_CONTROL | view, &key);
    if (status == ERROR_SUCCESS) RegCloseKey(key);
    return status == ERROR_SUCCESS || status == ERROR_ACCESS_DENIED;
}

// A text value of the key, or "(none)" when the key or the value is missing.
inline std::string KeyText(HKEY root, const std::string& path, const std::string& name) {
    HKEY key = nullptr;
    REGSAM view = ViewOf(root);
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
        return "(none)";
    char data[1024];
    DWORD size = sizeof data - 1, type = 0;
    LONG status =
        RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return "(none)";
    data[size] = '\0';
    return data;
}

// Where Windows keeps a user's copy of HKEY_LOCAL_MACHINE\Software\<part> for a 32-bit program.
inline std::string UserCopyKey(const std::string& part) {
    BOOL wow64 = FALSE;
    bool windows64 = sizeof(void*) == 8 || (IsWow64Process(GetCurrentProcess(), &wow64) && wow64);
    return std::string("Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\") +
           (windows64 ? "WOW6432Node\\" : "") + part;
}

}  // namespace vorsilan::test
