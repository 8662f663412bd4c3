#pragma once

#include <functional>
#include <optional>
#include <string>

#include "RegFile.h"

namespace vorsilan {

// The file that stands in for the Windows registry: a regedit 4 export kept in the user's
// configuration folder. Every call reads the file afresh. Changes are made under an advisory
// lock held on a lock file beside it, and saved crash-safely, so that two processes saving at
// once cannot lose each other's values.
class RegistryStore {
public:
    explicit RegistryStore(std::string path) : path_(std::move(path)) {}

    // The store used by the program: $XDG_CONFIG_HOME/vorsilan/registry.reg, with $HOME/.config
    // when XDG_CONFIG_HOME is unset, empty or not absolute, and the home folder from the password
    // database when HOME is unset or not absolute.
    static RegistryStore Default();

    const std::string& Path() const { return path_; }

    // True when the store exists and this process may both read it and replace it.
    bool HasFullAccess() const;

    // The store's content: an empty file when the store does not exist, nullopt when it cannot
    // be read.
    std::optional<RegFile> Load() const;

    enum class WhenMissing { Fail, Create };
    // Locks, loads afresh, and saves what edit left when edit returns true. With
    // WhenMissing::Create a missing store (and its folders, mode 0700) is created. Returns false
    // when the store cannot be read and replaced, edit declined, or saving failed; the store is
    // then as it was.
    bool Update(WhenMissing whenMissing, const std::function<bool(RegFile&)>& edit) const;

private:
    std::string path_;
};

}  // namespace vorsilan
