#include "Registry.h"
#include "RegistryBackend.h"
#include "RegistryStore.h"

namespace vorsilan {
namespace {

// The registry store as the system's registry. Every call reads the store afresh, as every
// Windows call asks the live registry; the open key is only remembered by its path.
class StoreBackend : public RegistryBackend {
public:
    explicit StoreBackend(RegistryStore store) : store_(std::move(store)) {}

    bool OpensWithFullAccess(RootKey root, const std::string& path) override {
        if (!store_.HasFullAccess()) return false;
        auto file = store_.Load();
        return file && (path.empty() || file->HasKey(FullPath(root, path)));
    }
    bool Open(RootKey root, const std::string& path) override {
        if (!OpensWithFullAccess(root, path)) return false;
        current_ = FullPath(root, path);
        return true;
    }
    bool Create(RootKey root, const std::string& path) override {
        std::string full = FullPath(root, path);
        for (char c : full)
            if (static_cast<unsigned char>(c) < 0x20 || c == ']')
                return false;  // no key line holds it
        return store_.Update(RegistryStore::WhenMissing::Create, [&](RegFile& file) {
            file.AddKey(full);
            return true;
        });
    }
    Query Read(const std::string& name, RegValue& value) override {
        // One read of the store answers both the size and the data query, so the two never
        // disagree; a store that cannot be read counts as a failed size query.
        auto file = store_.Load();
        if (current_.empty() || !file) return Query::Missing;
        auto found = file->Value(current_, name);
        if (!found) return Query::Missing;
        value = *found;
        return Query::Found;
    }
    bool WriteString(const std::string& name, const std::string& value) override {
        return !current_.empty() &&
               store_.Update(RegistryStore::WhenMissing::Fail, [&](RegFile& file) {
                   return file.SetValue(current_, name, {REG_SZ, value + '\0'});
               });
    }
    void Close() override { current_.clear(); }

private:
    static std::string FullPath(RootKey root, const std::string& path) {
        return path.empty() ? RootKeyName(root) : RootKeyName(root) + "\\" + path;
    }

    RegistryStore store_;
    std::string current_;
};

}  // namespace

std::unique_ptr<RegistryBackend> SystemRegistry() {
    return std::make_unique<StoreBackend>(RegistryStore::Default());
}

TRegistry::TRegistry(RegistryStore store)
    : TRegistry(std::make_unique<StoreBackend>(std::move(store))) {}

}  // namespace vorsilan
