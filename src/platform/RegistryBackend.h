#pragma once

#include <memory>
#include <string>

#include "RegFile.h"

namespace vorsilan {

// The predefined root keys, numbered as on Windows.
enum class RootKey : std::uint32_t {
    ClassesRoot = 0x80000000,
    CurrentUser = 0x80000001,
    LocalMachine = 0x80000002,
    Users = 0x80000003,
    CurrentConfig = 0x80000005,
};

// What the registry accessor needs of the system's registry: one implementation per platform,
// one object per accessor. Key paths are relative to the root and have no leading backslash.
class RegistryBackend {
public:
    virtual ~RegistryBackend() = default;

    // True only when the key exists and opens with full (read and write) access; leaves nothing
    // open.
    virtual bool OpensWithFullAccess(RootKey root, const std::string& path) = 0;
    // Opens the key with full access as the current key, closing the one before; false, with
    // nothing changed, when it does not open.
    virtual bool Open(RootKey root, const std::string& path) = 0;
    // Creates the key, or finds it, and closes it again; false when that fails.
    virtual bool Create(RootKey root, const std::string& path) = 0;

    enum class Query { Missing, Found, DataFailed };
    // Looks a value of the current key up: Missing when the size query fails (no such value, no
    // current key), DataFailed when the size query worked and the data query did not.
    virtual Query Read(const std::string& name, RegValue& value) = 0;
    // Stores a REG_SZ value, its terminating NUL included, in the current key.
    virtual bool WriteString(const std::string& name, const std::string& value) = 0;
    // Closes the current key without flushing; nothing when none is open.
    virtual void Close() = 0;
};

// The system's registry: the Windows registry on Windows, the registry store elsewhere.
std::unique_ptr<RegistryBackend> SystemRegistry();

// The root's name, e.g. "HKEY_LOCAL_MACHINE".
std::string RootKeyName(RootKey root);

}  // namespace vorsilan
