#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <system_error>

#include "RegValue.h"

namespace vorsilan {

// The predefined root keys, numbered as on Windows.
enum class RootKey : std::uint32_t {
    ClassesRoot = 0x80000000,
    CurrentUser = 0x80000001,
    LocalMachine = 0x80000002,
    Users = 0x80000003,
    CurrentConfig = 0x80000005,
};

// One string value to store, by name.
struct RegString {
    std::string name, value;
};

// The root's name, e.g. "HKEY_LOCAL_MACHINE".
std::string RootKeyName(RootKey root);

// Registry accessor: a root, at most one open key, and string values in it. A key path with a
// leading backslash is absolute from the root; without one it is relative to the open key, or to
// the root when none is open. Failures throw ERegistryException with the texts given below.
// It sits directly on the system's registry: the Windows registry in the Windows build, the
// registry store elsewhere; which one is chosen when the program is linked.
// In the Windows build every key of HKEY_LOCAL_MACHINE is the one of the 32-bit registry view,
// so the 32-bit and the 64-bit program share their keys. Where Windows refuses this process full
// access to a key below HKEY_LOCAL_MACHINE\Software, as it does for a standard user, the
// accessor works on the user's copy of the key, as Windows' registry virtualization does for a
// 32-bit program (Registry_win32.cpp): the copy is read first, then the machine-wide key, and
// writes go to the copy, which is created when first needed.
class TRegistry {
public:
    // A fresh accessor on the system's registry (on POSIX, RegistryStore::Default()): root
    // HKEY_CURRENT_USER, full access, no key open.
    TRegistry();
    // A fresh accessor on a registry of the platform part's kind given instead of the system's,
    // for tests and benchmarks; each kind is declared beside the platform part that takes it
    // (RegistryStore.h on POSIX).
    template <class Store>
    explicit TRegistry(Store store);
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;
    ~TRegistry();

    RootKey Root() const { return root_; }
    // Selects the root for absolute paths; a change of root closes the open key.
    void SetRootKey(RootKey root);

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
    // Stores REG_SZ values in the open key, in their order, as WriteString for each in turn
    // would; where the registry is the store file (POSIX), all of them in one save, so that the
    // store holds either all of them or none. On Windows each value is a write of its own, and
    // the values before the one that failed stay written. Throws "Failed to set data for
    // '<name>'" for the first value not stored.
    void WriteStrings(std::span<const RegString> values);
    // Closes the open key; nothing when none is open.
    void CloseKey();

    bool HasCurrentKey() const { return open_; }
    // The open key's path below the root, e.g. "Software\Harvask".
    const std::string& CurrentPath() const { return currentPath_; }

private:
    std::string PathBelowRoot(const std::string& key) const;

    // The platform part, in Registry_posix.cpp and Registry_win32.cpp. Paths are below root_
    // and have no leading backslash.

    // Success only when the key exists and opens with full (read and write) access; leaves
    // nothing open.
    std::error_code SystemCheckKey(const std::string& path) const;
    // Opens the key with full access as the open key, closing the one before; on failure
    // nothing changes.
    std::error_code SystemOpenKey(const std::string& path);
    // Creates the key, or finds it, and closes it again.
    std::error_code SystemCreateKey(const std::string& path) const;
    // A value of the open key, looked up as Windows does it: first its size, then its data.
    struct ValueLookup {
        std::error_code sizeError;  // set when the size query failed: no such value, no open key
        std::error_code dataError;  // set when the size query worked and the data query did not
        RegValue value;
    };
    ValueLookup SystemLookUpValue(const std::string& name) const;
    // Stores REG_SZ values, each with its terminating NUL, in the open key, in order; on failure
    // failed is the index of the first value not stored.
    std::error_code SystemWriteStrings(std::span<const RegString> values, std::size_t& failed);
    // Closes the open key without flushing; nothing when none is open.
    void SystemCloseKey();

    RootKey root_ = RootKey::CurrentUser;
    bool open_ = false;
    std::string currentPath_;
    // What the platform part keeps: the store, or the open keys' handles.
    struct System;
    std::unique_ptr<System> system_;
};

}  // namespace vorsilan
