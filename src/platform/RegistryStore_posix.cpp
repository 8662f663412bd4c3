#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "FileContent.h"
#include "FileContent_p.h"
#include "HostPath.h"
#include "HostPath_p.h"
#include "LastError_posix.h"
#include "RegistryStore.h"

namespace vorsilan {
namespace {

// Without any home folder there is no place of our own, and the store's path is empty.
std::error_code NoPlace() {
    return std::make_error_code(std::errc::no_such_file_or_directory);
}

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// Creates every missing folder on the way to folder, each with mode 0700.
std::error_code MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return LastError();
        if (slash == std::string::npos) break;
    }
    struct stat status = {};
    if (::stat(folder.c_str(), &status) != 0) return LastError();
    return S_ISDIR(status.st_mode) ? std::error_code{}
                                   : std::make_error_code(std::errc::not_a_directory);
}

// Holds an exclusive advisory lock until destroyed.
class StoreLock {
public:
    explicit StoreLock(const std::string& storePath) {
        fd_ = ::open((storePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // A folder that takes no new file cannot take the rename either, so the store is then
        // rewritten in place and its own inode is a sound thing to lock.
        if (fd_ < 0) fd_ = ::open(storePath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = LastError();
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = LastError();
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
    // Why the lock could not be taken; success while it is held.
    std::error_code Error() const { return error_; }

private:
    int fd_ = -1;
    std::error_code error_;
};

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool Earlier(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

}  // namespace

struct RegistryStore::LastRead {
    struct stat status;
    RegFile file;
    // Whether the file is still the one read: the same file, size and times of change.
    bool Matches(const struct stat& now) const {
        return now.st_dev == status.st_dev && now.st_ino == status.st_ino &&
               now.st_size == status.st_size && SameTime(now.st_mtim, status.st_mtim) &&
               SameTime(now.st_ctim, status.st_ctim);
    }
};

RegistryStore RegistryStore::Default() {
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); IsAbsolute(xdg)) {
        config = xdg;
    } else {
        std::string home = HomeFolder();
        // An empty path makes every operation fail with its registry error instead of writing
        // somewhere unexpected.
        if (home.empty()) return RegistryStore("");
        config = home + "/.config";
    }
    return RegistryStore(config + "/vorsilan/registry.reg");
}

std::error_code RegistryStore::CheckFullAccess() const {
    return path_.empty() ? NoPlace() : CheckReadAndReplace(path_);
}

std::error_code RegistryStore::Load(RegFile& file) const {
    if (path_.empty()) return NoPlace();
    // The clock the file system stamps changes with, taken before the file is looked at: a change
    // made after this moment is stamped with a time no earlier than it.
    timespec before{};
    clock_gettime(CLOCK_REALTIME_COARSE, &before);
    struct stat status = {};
    bool there = ::stat(path_.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    if (there && lastRead_ && lastRead_->Matches(status)) {
        file = lastRead_->file;
        return {};
    }
    lastRead_.reset();
    FileContent content;
    if (auto error = ReadStoreFile(path_, content)) return error;
    file = RegFile::Parse(content.bytes);
    // A file written at the very instant it was looked at could be written again in that instant
    // with the same times; it is read again next time.
    if (there && content.exists && Earlier(status.st_mtim, before))
        lastRead_ = std::make_shared<const LastRead>(LastRead{status, file});
    return {};
}

std::error_code RegistryStore::Update(WhenMissing whenMissing,
                                      const std::function<std::error_code(RegFile&)>& edit) const {
    if (path_.empty()) return NoPlace();
    if (whenMissing == WhenMissing::Create)
        if (auto error = MakeFolders(FolderOf(path_))) return error;
    StoreLock lock(path_);
    if (auto error = lock.Error()) return error;
    FileContent content;
    if (auto error = ReadStoreFile(path_, content)) return error;
    if (content.exists) {
        if (auto error = CheckFullAccess()) return error;
    } else if (whenMissing == WhenMissing::Fail) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    RegFile file = RegFile::Parse(content.bytes);
    // A file in neither of regedit's formats is never rewritten, whatever the edit.
    if (!file.IsEditable()) return std::make_error_code(std::errc::illegal_byte_sequence);
    if (auto error = edit(file)) return error;
    return ReplaceFileContent(path_, file.Serialize(), content.bytes);
}

}  // namespace vorsilan
