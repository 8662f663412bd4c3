#include "RegistryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "FileContent.h"
#include "HostPath.h"

namespace vorsilan {
namespace {

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// Creates every missing folder on the way to folder, each with mode 0700.
bool MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Holds an exclusive advisory lock until destroyed.
class StoreLock {
public:
    explicit StoreLock(const std::string& storePath) {
        fd_ = ::open((storePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // A folder that takes no new file cannot take the rename either, so the store is then
        // rewritten in place and its own inode is a sound thing to lock.
        if (fd_ < 0) fd_ = ::open(storePath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace

RegistryStore RegistryStore::Default() {
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); IsAbsolute(xdg)) {
        config = xdg;
    } else {
        std::string home = HomeFolder();
        // Without any home folder there is no place of our own; an empty path makes every
        // operation fail with its registry error instead of writing somewhere unexpected.
        if (home.empty()) return RegistryStore("");
        config = home + "/.config";
    }
    return RegistryStore(config + "/vorsilan/registry.reg");
}

bool RegistryStore::HasFullAccess() const {
    return !path_.empty() && CanReadAndReplace(path_);
}

std::optional<RegFile> RegistryStore::Load() const {
    FileContent content;
    if (path_.empty() || ReadFileContent(path_, content)) return std::nullopt;
    return RegFile::Parse(content.bytes);
}

bool RegistryStore::Update(WhenMissing whenMissing,
                           const std::function<bool(RegFile&)>& edit) const {
    if (path_.empty()) return false;
    if (whenMissing == WhenMissing::Create && !MakeFolders(FolderOf(path_))) return false;
    StoreLock lock(path_);
    if (!lock.Held()) return false;
    FileContent content;
    if (ReadFileContent(path_, content)) return false;
    if (content.exists ? !HasFullAccess() : whenMissing == WhenMissing::Fail) return false;
    RegFile file = RegFile::Parse(content.bytes);
    if (!edit(file)) return false;
    return !ReplaceFileContent(path_, file.Serialize(), content.bytes);
}

}  // namespace vorsilan
