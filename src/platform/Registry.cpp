#include "Registry.h"

#include "Exception.h"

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

void TRegistry::SetRootKey(vorsilan::RootKey root) {
    if (root == root_) return;
    CloseKey();
    root_ = root;
}

std::string TRegistry::PathBelowRoot(const std::string& key) const {
    std::string_view relative = key;
    std::string base;
    if (relative.starts_with('\\'))
        relative.remove_prefix(1);
    else if (HasCurrentKey())
        base = currentPath_;
    while (relative.ends_with('\\')) relative.remove_suffix(1);
    if (base.empty()) return std::string(relative);
    return relative.empty() ? base : base + "\\" + std::string(relative);
}

bool TRegistry::KeyExists(const std::string& key) const {
    return backend_->OpensWithFullAccess(root_, PathBelowRoot(key));
}

bool TRegistry::OpenKey(const std::string& key) {
    std::string path = PathBelowRoot(key);
    if (!backend_->Open(root_, path)) return false;
    open_ = true;
    currentPath_ = std::move(path);
    return true;
}

bool TRegistry::CreateKey(const std::string& key) {
    if (!backend_->Create(root_, PathBelowRoot(key)))
        throw ERegistryException(Format("Failed to create key %s", key));
    return true;
}

std::string TRegistry::ReadString(const std::string& name) const {
    if (!HasCurrentKey()) return {};
    RegValue value;
    switch (backend_->Read(name, value)) {
        case RegistryBackend::Query::Missing: return {};
        case RegistryBackend::Query::DataFailed:
            throw ERegistryException(Format("Failed to get data for '%s'", name));
        case RegistryBackend::Query::Found: break;
    }
    if (value.data.empty()) return {};
    if (value.type != REG_SZ && value.type != REG_EXPAND_SZ)
        throw ERegistryException(Format("Invalid data type for '%s'", name));
    return value.data.substr(0, value.data.find('\0'));
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    if (!HasCurrentKey() || !backend_->WriteString(name, value))
        throw ERegistryException(Format("Failed to set data for '%s'", name));
}

void TRegistry::CloseKey() {
    if (open_) backend_->Close();
    open_ = false;
    currentPath_.clear();
}

}  // namespace vorsilan
