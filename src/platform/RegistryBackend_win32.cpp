/*
 * Serves the registry backend through the ANSI Windows calls, reducing their error codes to a bool
 * or a Query result. One handle, current_, carries the state: Open replaces it, Read and
 * WriteString work on it, and Close releases it. The access check and key creation use a handle of
 * their own, so they leave the current key alone.
 */
#include <windows.h>

#include <vector>

#include "RegistryBackend.h"

namespace vorsilan {
namespace {

HKEY RootHandle(RootKey root) {
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<std::uint32_t>(root)));
}

// The Windows registry, through the calls the original accessor made.
class WindowsRegistry : public RegistryBackend {
public:
    ~WindowsRegistry() override { Close(); }

    bool OpensWithFullAccess(RootKey root, const std::string& path) override {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(RootHandle(root), path.c_str(), 0, KEY_ALL_ACCESS, &key) !=
            ERROR_SUCCESS)
            return false;
        ::RegCloseKey(key);
        return true;
    }
    bool Open(RootKey root, const std::string& path) override {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(RootHandle(root), path.c_str(), 0, KEY_ALL_ACCESS, &key) !=
            ERROR_SUCCESS)
            return false;
        // The old key is closed once the new one is open, so a failed Open keeps the current key
        // usable.
        Close();
        current_ = key;
        return true;
    }
    bool Create(RootKey root, const std::string& path) override {
        HKEY key = nullptr;
        if (::RegCreateKeyExA(RootHandle(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey(key);
        return true;
    }
    Query Read(const std::string& name, RegValue& value) override {
        if (!current_) return Query::Missing;
        DWORD type = REG_NONE, size = 0;
        // A null data pointer asks for the type and the size in bytes alone.
        if (::RegQueryValueExA(current_, name.c_str(), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS)
            return Query::Missing;
        std::vector<BYTE> data(size);
        // An empty value skips this query and counts as Found. If the data has grown since the
        // size query, the buffer is too small and the result is DataFailed.
        if (size > 0 && ::RegQueryValueExA(current_, name.c_str(), nullptr, &type, data.data(),
                                           &size) != ERROR_SUCCESS)
            return Query::DataFailed;
        value.type = type;
        // The second query updated size, so data that shrank in between is copied at its new
        // length.
        value.data.assign(reinterpret_cast<const char*>(data.data()), size);
        return Query::Found;
    }
    bool WriteString(const std::string& name, const std::string& text) override {
        if (!current_) return false;
        return ::RegSetValueExA(current_, name.c_str(), 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
    }
    void Close() override {
        if (current_) ::RegCloseKey(current_);
        // Resetting the handle keeps a second Close, such as the destructor's, from closing it
        // twice.
        current_ = nullptr;
    }

private:
    HKEY current_ = nullptr;
};

}  // namespace

std::unique_ptr<RegistryBackend> SystemRegistry() {
    return std::make_unique<WindowsRegistry>();
}

}  // namespace vorsilan
