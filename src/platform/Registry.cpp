#include "Registry.h"

#include <algorithm>

#include "Exception.h"
#include "TextUtil.h"

namespace vorsilan {

std::string RootKeyName(RootKey root) {
    switch (root) {
        case RootKey::ClassesRoot: return "HKEY_CLASSES_ROOT";
        case RootKey::CurrentUser: return "HKEY_CURRENT_USER";
        case RootKey::LocalMachine: return "HKEY_LOCAL_MACHINE";
        case RootKey::Users: return "HKEY_USERS";
        case RootKey::CurrentConfig: return "HKEY_CURRENT_CONFIG";
    }
    return "HKEY_CURRENT_USER";
}

void TRegistry::SetRootKey(RootKey root) {
    if (root == root_) return;
    // Closes before root_ changes, since currentPath_ is a path below the old root.
    CloseKey();
    root_ = root;
}

std::string TRegistry::PathBelowRoot(const std::string& key) const {
    std::string_view relative = key;
    std::string base;
    // With "Software" open, "A\" gives "Software\A", "\A" gives "A", and an empty key gives
    // "Software" itself.
    if (relative.starts_with('\\'))
        relative.remove_prefix(1);
    else if (HasCurrentKey())
        base = currentPath_;
    while (relative.ends_with('\\')) relative.remove_suffix(1);
    if (base.empty()) return std::string(relative);
    return relative.empty() ? base : base + "\\" + std::string(relative);
}

bool TRegistry::KeyExists(const std::string& key) const {
    return !SystemCheckKey(PathBelowRoot(key));
}

bool TRegistry::OpenKey(const std::string& key) {
    std::string path = PathBelowRoot(key);
    // The path was resolved against the old currentPath_, which stays in place when opening fails.
    if (SystemOpenKey(path)) return false;
    open_ = true;
    currentPath_ = std::move(path);
    return true;
}

bool TRegistry::CreateKey(const std::string& key) {
    if (SystemCreateKey(PathBelowRoot(key)))
        throw ERegistryException(Format("Failed to create key %s", key));
    return true;
}

std::string TRegistry::ReadString(const std::string& name) const {
    if (!HasCurrentKey()) return {};
    ValueLookup lookup = SystemLookUpValue(name);
    if (lookup.sizeError) return {};
    if (lookup.dataError) throw ERegistryException(Format("Failed to get data for '%s'", name));
    const RegValue& value = lookup.value;
    if (value.data.empty()) return {};
    // Checked after the empty test, so a value without data reads as "" whatever its type.
    if (value.type != RegType::Sz && value.type != RegType::ExpandSz)
        throw ERegistryException(Format("Invalid data type for '%s'", name));
    // Without a NUL, find returns npos and substr keeps the whole text.
    return value.data.substr(0, value.data.find('\0'));
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    const RegString one[] = {{name, value}};
    WriteStrings(one);
}

void TRegistry::WriteStrings(std::span<const RegString> values) {
    if (values.empty()) return;
    std::size_t failed = 0;
    if (!HasCurrentKey() || SystemWriteStrings(values, failed))
        throw ERegistryException(Format("Failed to set data for '%s'",
                                        values[std::min(failed, values.size() - 1)].name));
}

void TRegistry::CloseKey() {
    if (open_) SystemCloseKey();
    open_ = false;
    currentPath_.clear();
}

}  // namespace vorsilan
