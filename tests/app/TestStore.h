#pragma once

// The program's stored choices as the dialog cases see them: as regedit 4 text, whatever holds
// them. On Linux that is the store file itself, below the test's own XDG_CONFIG_HOME; on Windows
// it is the registry key HKEY_LOCAL_MACHINE\Software\Harvask, read back in the same text form.
#include <string>

#include "TempDir.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>

#include "platform/RegFile.h"
#else
#include <filesystem>
#endif

namespace vorsilan::testing {

class TestStore {
public:
    explicit TestStore(const std::string& folder)
        : file_(folder + "/config/vorsilan/registry.reg") {
        Remove();
    }
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;
    ~TestStore() { Remove(); }

    static constexpr const char* kKey = "HKEY_LOCAL_MACHINE\\Software\\Harvask";

#ifdef _WIN32
    // Replaces the store with what text says of the key; a text without the key removes it.
    void Write(const std::string& text) {
        Remove();
        RegFile file = RegFile::Parse(text);
        if (!file.HasKey(kKey)) return;
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Harvask", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        for (const char* name : {"Path", "Type"})
            if (std::optional<RegValue> value = file.Value(kKey, name))
                RegSetValueExA(key, name, 0, value->type,
                               reinterpret_cast<const BYTE*>(value->data.data()),
                               static_cast<DWORD>(value->data.size()));
        RegCloseKey(key);
    }

    // The key as regedit 4 text, its values in the registry's order; "REGEDIT4\n" without it.
    std::string Text() const {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Harvask", 0, KEY_READ, &key) !=
            ERROR_SUCCESS)
            return "REGEDIT4\n";
        std::string text = "REGEDIT4\n\n[" + std::string(kKey) + "]\n";
        for (DWORD index = 0;; ++index) {
            char name[256];
            DWORD nameLength = sizeof name, type = 0, size = 0;
            if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type, nullptr, &size) !=
                ERROR_SUCCESS)
                break;
            std::vector<BYTE> data(size + 1);
            nameLength = sizeof name;
            RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data.data(), &size);
            RegValue value{type, std::string(reinterpret_cast<const char*>(data.data()), size)};
            text += RegFile::ValueLine(name, value) + "\n";
        }
        RegCloseKey(key);
        return text;
    }

    // The key stays readable and can no longer be opened with full access, nor created anew.
    static bool CanMakeReadOnly() {
        return true;
    }
    void MakeReadOnly() {
        SetAccess(KEY_READ);
    }

private:
    // Gives everyone exactly access to the key (the owner may always change that again).
    static void SetAccess(DWORD access) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Harvask", 0, WRITE_DAC, &key) !=
            ERROR_SUCCESS)
            return;
        SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
        PSID everyone = nullptr;
        AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
        alignas(DWORD) BYTE aclBytes[256];
        auto* acl = reinterpret_cast<ACL*>(aclBytes);
        InitializeAcl(acl, sizeof aclBytes, ACL_REVISION);
        AddAccessAllowedAce(acl, ACL_REVISION, access, everyone);
        SECURITY_DESCRIPTOR descriptor;
        InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
        SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
        RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor);
        FreeSid(everyone);
        RegCloseKey(key);
    }
    void Remove() {
        SetAccess(KEY_ALL_ACCESS);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Harvask");
    }
#else
    void Write(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(file_).parent_path());
        WriteBytes(file_, text);
    }
    std::string Text() const {
        return std::filesystem::exists(file_) ? ReadBytes(file_) : std::string("(missing)");
    }
    static bool CanMakeReadOnly() {
        return true;
    }
    void MakeReadOnly() {
        std::filesystem::permissions(file_, std::filesystem::perms::owner_read);
    }

private:
    void Remove() {
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }
#endif
    std::string file_;
};

}  // namespace vorsilan::testing
