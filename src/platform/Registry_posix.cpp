#include "Registry.h"
#include "RegistryStore.h"

namespace vorsilan {
namespace {

// The key's path in the store, e.g. "HKEY_LOCAL_MACHINE\Software\Harvask".
std::string FullPath(RootKey root, const std::string& path) {
    return path.empty() ? RootKeyName(root) : RootKeyName(root) + "\\" + path;
}

std::error_code NoSuchEntry() {
    return std::make_error_code(std::errc::no_such_file_or_directory);
}

}  // namespace

struct TRegistry::System {
    RegistryStore store;  // asked by every call, as every Windows call asks the registry
};

TRegistry::TRegistry() : TRegistry(RegistryStore::Default()) {}

template <>
TRegistry::TRegistry(RegistryStore store)
    : system_(std::make_unique<System>(System{std::move(store)})) {}

TRegistry::~TRegistry() {
    CloseKey();
}

std::error_code TRegistry::SystemCheckKey(const std::string& path) const {
    if (auto error = system_->store.CheckFullAccess()) return error;
    RegFile file;
    if (auto error = system_->store.Load(file)) return error;
    return path.empty() || file.HasKey(FullPath(root_, path)) ? std::error_code{} : NoSuchEntry();
}

// The open key is remembered by its path alone: there is nothing to hold open in the store.
std::error_code TRegistry::SystemOpenKey(const std::string& path) {
    return SystemCheckKey(path);
}

std::error_code TRegistry::SystemCreateKey(const std::string& path) const {
    std::string full = FullPath(root_, path);
    for (char c : full)
        if (static_cast<unsigned char>(c) < 0x20 || c == ']')  // no key line holds it
            return std::make_error_code(std::errc::invalid_argument);
    return system_->store.Update(RegistryStore::WhenMissing::Create,
                                 [&](RegFile& file) { return file.AddKey(full); });
}

TRegistry::ValueLookup TRegistry::SystemLookUpValue(const std::string& name) const {
    // One read of the store answers both the size and the data query, so the two never
    // disagree; a store that cannot be read counts as a failed size query.
    ValueLookup lookup;
    RegFile file;
    if ((lookup.sizeError = system_->store.Load(file))) return lookup;
    if (!open_) {
        lookup.sizeError = NoSuchEntry();
        return lookup;
    }
    if (auto found = file.Value(FullPath(root_, currentPath_), name))
        lookup.value = *found;
    else
        lookup.sizeError = NoSuchEntry();
    return lookup;
}

// Every value goes into the file in one save: the store never holds some of them alone.
std::error_code TRegistry::SystemWriteStrings(std::span<const RegString> values,
                                              std::size_t& failed) {
    failed = 0;
    if (!open_) return NoSuchEntry();
    std::string key = FullPath(root_, currentPath_);
    return system_->store.Update(RegistryStore::WhenMissing::Fail, [&](RegFile& file) {
        for (failed = 0; failed < values.size(); ++failed)
            if (auto error = file.SetValue(key, values[failed].name,
                                           {RegType::Sz, values[failed].value + '\0'}))
                return error;
        failed = 0;  // a save that fails stores none of them
        return std::error_code{};
    });
}

void TRegistry::SystemCloseKey() {}

}  // namespace vorsilan
