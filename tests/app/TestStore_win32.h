#pragma once

// The program's stored choices as the dialog cases see them on Windows: the registry key
// HKEY_LOCAL_MACHINE\Software\Harvask. A case writes it as the text of a store file, and
// compares it by what such a text says of the key (Expected), since the registry keeps values,
// not text.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "platform/RegFile.h"
#include "support/KeyAccess.h"
#include "support/TempFolder.h"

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

    // Replaces the store with what text says of the key; a text without the key removes it.
    // The key is the machine-wide one in the program's own (32-bit) view, where an elevated
    // run keeps it; the user's copy of it, where a standard user's run keeps it, goes.
    void Write(const std::string& text) {
        Remove();
        WriteKey(HKEY_LOCAL_MACHINE, kPath, text);
    }
    // The same into the user's copy, where a standard user's earlier run left it.
    void WriteUserCopy(const std::string& text) {
        WriteKey(HKEY_CURRENT_USER, UserCopyKey("Harvask"), text);
    }

    // The machine-wide key's values, one line each as a store file writes them, by name without
    // regard to case (the order Wine lists them in); "(no key)" without it. Every value the
    // program wrote is there, so a new one is compared too.
    std::string Text() const { return KeyValues(HKEY_LOCAL_MACHINE, kPath); }
    // The same of the user's copy.
    std::string UserCopyText() const {
        return KeyValues(HKEY_CURRENT_USER, UserCopyKey("Harvask"));
    }
    // What Text() gives once the store holds what text says.
    static std::string Expected(const std::string& text) {
        RegFile file = RegFile::Parse(text);
        if (!file.HasKey(kKey)) return "(no key)";
        std::vector<std::pair<std::string, RegValue>> values;
        for (const std::string& name : file.ValueNames(kKey))
            values.emplace_back(name, *file.Value(kKey, name));
        return Lines(std::move(values));
    }

    // The machine-wide key stays readable and can no longer be opened with full access, as an
    // administrator leaves it for a standard user.
    void MakeReadOnly() { SetKeyAccess(HKEY_LOCAL_MACHINE, kPath, KEY_READ); }

private:
    static constexpr const char* kPath = "Software\\Harvask";

    static void WriteKey(HKEY root, const std::string& path, const std::string& text) {
        RegFile file = RegFile::Parse(text);
        if (!file.HasKey(kKey)) return;
        HKEY key = nullptr;
        REGSAM view = ViewOf(root);
        if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        for (const std::string& name : file.ValueNames(kKey)) {
            RegValue value = *file.Value(kKey, name);
            RegSetValueExA(key, name.c_str(), 0, static_cast<DWORD>(value.type),
                           reinterpret_cast<const BYTE*>(value.data.data()),
                           static_cast<DWORD>(value.data.size()));
        }
        RegCloseKey(key);
    }
    static std::string KeyValues(HKEY root, const std::string& path) {
        HKEY key = nullptr;
        REGSAM view = ViewOf(root);
        if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
            return "(no key)";
        std::vector<std::pair<std::string, RegValue>> values;
        DWORD count = 0, longestName = 0, longestData = 0;
        RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                         &longestName, &longestData, nullptr, nullptr);
        for (DWORD i = 0; i < count; ++i) {
            std::string name(longestName + 1, '\0');
            std::vector<BYTE> data(longestData + 1);
            DWORD nameSize = longestName + 1, type = 0, size = longestData;
            if (RegEnumValueA(key, i, name.data(), &nameSize, nullptr, &type, data.data(), &size) !=
                ERROR_SUCCESS)
                continue;
            name.resize(nameSize);
            values.emplace_back(
                name, RegValue{RegType{type}, {reinterpret_cast<char*>(data.data()), size}});
        }
        RegCloseKey(key);
        return Lines(std::move(values));
    }
    // One line for each value, as a store file writes it, by name without regard to case.
    static std::string Lines(std::vector<std::pair<std::string, RegValue>> values) {
        auto folded = [](std::string name) {
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return name;
        };
        std::sort(values.begin(), values.end(),
                  [&](const auto& a, const auto& b) { return folded(a.first) < folded(b.first); });
        std::string text;
        for (const auto& [name, value] : values) text += RegFile::ValueLine(name, value) + "\n";
        return text;
    }
    void Remove() {
        RemoveKey(HKEY_LOCAL_MACHINE, kPath);
        RemoveKey(HKEY_CURRENT_USER, UserCopyKey("Harvask"));
    }
    std::string file_;
};

}  // namespace vorsilan::test
