#pragma once

#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "RegFile.h"
#include "Registry.h"

namespace vorsilan {

// The file that stands in for the Windows registry: a regedit export (see RegFile; a new store
// is a "Windows Registry Editor Version 5.00" file) kept in the user's configuration folder. Every
// call answers from the file as it is: a store reads it again only when it may have changed since
// the store last read it (another file in its place, another size or time of change, or a change
// at the instant it was read), so that the calls of one handler read an unchanged store once.
// Changes are made under an advisory lock held on a lock file beside it, read afresh there, and
// saved crash-safely, so that two processes saving at once cannot lose each other's values.
class RegistryStore {
public:
    explicit RegistryStore(std::string path) : path_(std::move(path)) {}

    // The store used by the program: $XDG_CONFIG_HOME/vorsilan/registry.reg, with $HOME/.config
    // when XDG_CONFIG_HOME is unset, empty or not absolute, and the home folder from the password
    // database when HOME is unset or not absolute. Without any home folder the path is empty,
    // and every operation fails.
    static RegistryStore Default();

    const std::string& Path() const { return path_; }

    // Success when the store exists and this process may both read it and replace it;
    // otherwise why not.
    std::error_code CheckFullAccess() const;

    // Reads the store's content into file: an empty file when the store does not exist.
    std::error_code Load(RegFile& file) const;

    enum class WhenMissing { Fail, Create };
    // Locks, loads afresh, and saves what edit left when edit succeeds. With WhenMissing::Create
    // a missing store (and its folders, mode 0700) is created; with WhenMissing::Fail it is an
    // error. Fails when the store cannot be read and replaced, is in neither of regedit's
    // formats, edit fails, or saving fails; the store is then as it was.
    std::error_code Update(WhenMissing whenMissing,
                           const std::function<std::error_code(RegFile&)>& edit) const;

private:
    std::string path_;
    // The file as Load last read it, and what it read then; null when that cannot be trusted.
    struct LastRead;
    mutable std::shared_ptr<const LastRead> lastRead_;
};

// The accessor on a given store instead of RegistryStore::Default().
template <>
TRegistry::TRegistry(RegistryStore store);

}  // namespace vorsilan
