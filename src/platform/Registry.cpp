#include "Registry.h"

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

void TRegistry::SetRootKey(vorsilan::RootKey root) {
    if (root == root_) return;
    CloseKey();
    root_ = root;
}

std::string TRegistry::FullPath(const std::string& key) const {
    std::string_view relative = key;
    std::string base = RootKeyName(root_);
    if (relative.starts_with('\\'))
        relative.remove_prefix(1);
    else if (HasCurrentKey())
        base = currentPath_;
    while (relative.ends_with('\\')) relative.remove_suffix(1);
    return relative.empty() ? base : base + "\\" + std::string(relative);
}

bool TRegistry::KeyExists(const std::string& key) const {
    if (!store_.HasFullAccess()) return false;
    auto file = store_.Load();
    std::string path = FullPath(key);
    return file && (path == RootKeyName(root_) || file->HasKey(path));
}

bool TRegistry::OpenKey(const std::string& key) {
    if (!KeyExists(key)) return false;
    std::string path = FullPath(key);
    CloseKey();
    currentPath_ = std::move(path);
    return true;
}

bool TRegistry::CreateKey(const std::string& key) {
    std::string path = FullPath(key);
    bool valid = path.find(']') == std::string::npos;
    for (char c : path) valid = valid && static_cast<unsigned char>(c) >= 0x20;
    if (!valid || !store_.Update(RegistryStore::WhenMissing::Create, [&](RegFile& file) {
            file.AddKey(path);
            return true;
        }))
        throw ERegistryException(Format("Failed to create key %s", key));
    return true;
}

std::string TRegistry::ReadString(const std::string& name) const {
    if (!HasCurrentKey()) return {};
    // One read of the store answers both the size and the data query, so the two can never
    // disagree and "Failed to get data" cannot arise here; a store that cannot be read counts
    // as a failed size query, which gives the empty text.
    auto file = store_.Load();
    if (!file) return {};
    auto value = file->Value(currentPath_, name);
    if (!value || value->data.empty()) return {};
    if (value->type != REG_SZ && value->type != REG_EXPAND_SZ)
        throw ERegistryException(Format("Invalid data type for '%s'", name));
    return value->data.substr(0, value->data.find('\0'));
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    bool written = HasCurrentKey() &&
                   store_.Update(RegistryStore::WhenMissing::Fail, [&](RegFile& file) {
                       return file.SetValue(currentPath_, name, {REG_SZ, value + '\0'});
                   });
    if (!written) throw ERegistryException(Format("Failed to set data for '%s'", name));
}

void TRegistry::CloseKey() { currentPath_.clear(); }

}  // namespace vorsilan
