#pragma once

// The program's stored choices as the dialog cases see them. On Linux that is the store file
// itself, below the test's own XDG_CONFIG_HOME, compared byte for byte. On Windows it is the
// registry key HKEY_LOCAL_MACHINE\Software\Harvask: a case writes it as the text of a store
// file, and compares it by what such a text says of the key (Expected), since the registry keeps
// values, not text.
#include <string>

#include "support/TempFolder.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>

#include "platform/RegFile.h"
#else
#include <filesystem>
#endif

namespace vorsilan::test {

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

    // The key's two values, one line each as a store file writes them; "(no key)" without it.
    std::string Text() const {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Harvask", 0, KEY_READ, &key) !=
            ERROR_SUCCESS)
            return "(no key)";
        std::string text;
        for (const char* name : {"Path", "Type"}) {
            DWORD type = 0, size = 0;
            if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
                continue;
            std::vector<BYTE> data(size + 1);
            RegQueryValueExA(key, name, nullptr, &type, data.data(), &size);
            RegValue value{type, std::string(reinterpret_cast<const char*>(data.data()), size)};
            text += RegFile::ValueLine(name, value) + "\n";
        }
        RegCloseKey(key);
        return text;
    }
    // What Text() gives once the store holds what text says.
    static std::string Expected(const std::string& text) {
        RegFile file = RegFile::Parse(text);
        if (!file.HasKey(kKey)) return "(no key)";
        std::string values;
        for (const char* name : {"Path", "Type"})
            if (std::optional<RegValue> value = file.Value(kKey, name))
                values += RegFile::ValueLine(name, *value) + "\n";
        return values;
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
    static std::string Expected(const std::string& text) {
        return text;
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

}  // namespace vorsilan::test
