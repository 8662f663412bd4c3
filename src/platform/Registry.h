#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "RegistryBackend.h"
#include "RegistryStore.h"

namespace vorsilan {

// Read and write access to a key, the only access this accessor asks for (Windows headers
// name it the same way).
#ifndef KEY_ALL_ACCESS
inline constexpr std::uint32_t KEY_ALL_ACCESS = 0xF003F;
#endif

// Registry accessor: a root, at most one open key, and string values in it. A key path with a
// leading backslash is absolute from the root; without one it is relative to the open key, or to
// the root when none is open. Failures throw ERegistryException with the texts given below.
class TRegistry {
public:
    // A fresh accessor on the system's registry: root HKEY_CURRENT_USER, full access, no key open.
    TRegistry() : TRegistry(SystemRegistry()) {}
    explicit TRegistry(std::unique_ptr<RegistryBackend> backend) : backend_(std::move(backend)) {}
    // An accessor on a given registry store (not on Windows, which has the real registry).
    explicit TRegistry(RegistryStore store);
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;
    ~TRegistry() { CloseKey(); }

    vorsilan::RootKey RootKey() const { return root_; }
    // Selects the root for absolute paths; a change of root closes the open key.
    void SetRootKey(vorsilan::RootKey root);
    std::uint32_t Access() const { return KEY_ALL_ACCESS; }

    // True only when the key exists and opens with full access. Leaves no key open.
    bool KeyExists(const std::string& key) const;
    // Makes the key the open key; never creates it. Returns false, with nothing changed, when
    // the key does not open with full access.
    bool OpenKey(const std::string& key);
    // Creates the key, or finds it, without opening it. Throws "Failed to create key <key>".
    bool CreateKey(const std::string& key);
    // The string value of the open key: "" when there is no open key, no such value, or the
    // value has no data; a REG_SZ or REG_EXPAND_SZ text up to its first NUL, never expanded.
    // Throws "Invalid data type for '<name>'" for another type with data, and "Failed to get
    // data for '<name>'" when the data cannot be read after its size could.
    std::string ReadString(const std::string& name) const;
    // Stores a REG_SZ value in the open key. Throws "Failed to set data for '<name>'" when no
    // key is open, the key is gone, or the registry cannot be written.
    void WriteString(const std::string& name, const std::string& value);
    // Closes the open key; nothing when none is open.
    void CloseKey();

    bool HasCurrentKey() const { return open_; }
    // The open key's path below the root, e.g. "Software\Harvask".
    const std::string& CurrentPath() const { return currentPath_; }

private:
    std::string PathBelowRoot(const std::string& key) const;

    std::unique_ptr<RegistryBackend> backend_;
    vorsilan::RootKey root_ = vorsilan::RootKey::CurrentUser;
    bool open_ = false;
    std::string currentPath_;
};

}  // namespace vorsilan
