#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <tuple>

#include "FileContent_p.h"
#include "LastError_posix.h"
#include "NativeFile.h"

// The writer's files on POSIX systems: the temporary file is unnamed (O_TMPFILE) where the file
// system allows, so that a killed write leaves nothing, and a named one elsewhere, locked (flock)
// while it is written so that no other writer takes it for a leftover; it is named beside the
// target only to be renamed over it. The file is flushed before the rename, which is what makes a
// crash leave the old or the new text; the rename reaches the disk with the system's next commit
// of the folder, as on Windows. The target's permission bits (and, when we may, its owner) are
// given to it. A file without any write permission bit counts as read-only and is refused, even
// for root.

namespace vorsilan {
namespace {

// One open descriptor, closed when the object goes unless closed before.
class PosixFile : public NativeFile {
public:
    explicit PosixFile(int fd) : fd_(fd) {}
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;
    ~PosixFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    int Fd() const { return fd_; }

    std::error_code Read(char* buffer, std::size_t size, std::size_t& got) override {
        for (;;) {
            ssize_t read = ::read(fd_, buffer, size);
            if (read >= 0) {
                got = static_cast<std::size_t>(read);
                return {};
            }
            if (errno != EINTR) return LastError();
        }
    }
    std::error_code WriteAt(std::uint64_t offset, std::string_view bytes,
                            std::size_t& written) override {
        for (;;) {
            ssize_t done = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
            if (done >= 0) {
                written = static_cast<std::size_t>(done);
                return {};
            }
            if (errno != EINTR) return LastError();
        }
    }
    std::error_code Resize(std::uint64_t size) override {
        struct stat status = {};
        if (::fstat(fd_, &status) != 0) return LastError();
        if (static_cast<std::uint64_t>(status.st_size) < size) {
            int error = ::posix_fallocate(fd_, 0, static_cast<off_t>(size));
            return {error, std::system_category()};
        }
        return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? std::error_code{} : LastError();
    }
    std::error_code Size(std::uint64_t& size) override {
        struct stat status = {};
        if (::fstat(fd_, &status) != 0) return LastError();
        size = static_cast<std::uint64_t>(status.st_size);
        return {};
    }
    std::error_code Flush() override { return ::fsync(fd_) == 0 ? std::error_code{} : LastError(); }
    // Closes now and reports whether the close itself succeeded (it can report a late write error).
    std::error_code Close() override {
        if (fd_ < 0) return {};
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? std::error_code{} : LastError();
    }

private:
    int fd_;
};

PosixFile& Posix(NativeFile& file) {
    return static_cast<PosixFile&>(file.Native());
}

bool IsReadOnly(const struct stat& status) {
    return (status.st_mode & 0222) == 0;
}

// Takes the writer's lock on a file of ours, which tells later writers that it is in use.
std::error_code Lock(int fd, int how) {
    while (::flock(fd, how) != 0)
        if (errno != EINTR) return LastError();
    return {};
}

// Whether the name still leads to the open file.
bool NameLeadsTo(const std::string& name, int fd) {
    struct stat named = {}, open = {};
    return ::lstat(name.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// An unnamed file can be given a name through /proc only (linkat with AT_EMPTY_PATH needs a
// privilege), so where /proc is missing the temporary file is a named one.
bool CanNameUnnamedFiles() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// Opens a file of ours that an earlier write left, locked as its writer would hold it; -1 when
// it is gone (errno ENOENT) or a live writer holds it, or its name now leads to another file.
int OpenUnheld(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !NameLeadsTo(path, fd)) {
        ::close(fd);
        errno = EWOULDBLOCK;
        return -1;
    }
    return fd;
}

class PosixFileSystem : public NativeFileSystem {
public:
    std::error_code OpenToRead(const std::string& path,
                               std::unique_ptr<NativeFile>& file) override {
        file.reset();
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return errno == ENOENT ? std::error_code{} : LastError();
        auto opened = std::make_unique<PosixFile>(fd);
        struct stat status = {};
        if (::fstat(fd, &status) != 0) return LastError();
        if (S_ISDIR(status.st_mode)) return std::make_error_code(std::errc::is_a_directory);
        file = std::move(opened);
        return {};
    }

    std::error_code FindTarget(const std::string& path, NativeTarget& target) override {
        target = {};
        if (auto error = ResolveSymlinks(path, target.path)) return error;
        struct stat status = {};
        target.exists = ::stat(target.path.c_str(), &status) == 0;
        if (!target.exists) return errno == ENOENT ? std::error_code{} : LastError();
        if (S_ISDIR(status.st_mode)) return std::make_error_code(std::errc::is_a_directory);
        if (IsReadOnly(status)) return std::make_error_code(std::errc::permission_denied);
        if (::access(target.path.c_str(), W_OK) != 0) return LastError();
        return {};
    }

    std::error_code CreateTemporary(const NativeTarget& target,
                                    NativeTemporary& temporary) override {
        // New files get the usual 0666 less the umask; an existing file's bits are copied below.
        struct stat status = {};
        bool keep = target.exists && ::stat(target.path.c_str(), &status) == 0;
        mode_t mode = keep ? 0600 : 0666;
        int fd = -1;
        if (CanNameUnnamedFiles()) {
            fd = ::open(FolderOf(target.path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            // A file system without unnamed files refuses them (EOPNOTSUPP; EISDIR on a kernel
            // that does not know them); then the file is a named one, as on any other system.
            if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                return LastError();
        }
        temporary.unnamed = fd >= 0;
        if (fd < 0) {
            fd = ::open(temporary.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd < 0) return LastError();
        }
        auto file = std::make_unique<PosixFile>(fd);
        if (auto error = Lock(fd, LOCK_EX)) {
            if (!temporary.unnamed) ::unlink(temporary.name.c_str());
            return error;
        }
        // Between the create and the lock, another writer may have taken the named file for one
        // left behind and removed it; then it is another name's turn.
        if (!temporary.unnamed && !NameLeadsTo(temporary.name, fd))
            return std::make_error_code(std::errc::file_exists);
        if (keep) {
            // Owner first: changing it clears set-id bits, which the chmod then restores. Best
            // effort: only root may. (std::ignore takes a result the fortified C library
            // insists on, which a cast to void does not.)
            if (status.st_uid != ::geteuid() || status.st_gid != ::getegid())
                std::ignore = ::fchown(fd, status.st_uid, status.st_gid);
            if (::fchmod(fd, status.st_mode & 07777) != 0) {
                std::error_code error = LastError();
                if (!temporary.unnamed) ::unlink(temporary.name.c_str());
                return error;
            }
        }
        temporary.file = std::move(file);
        return {};
    }

    bool NameTaken(std::error_code error) const override { return error == std::errc::file_exists; }
    bool TakesNoNewFile(std::error_code error) const override {
        return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
    }

    std::error_code OpenInPlace(const NativeTarget& target,
                                std::unique_ptr<NativeFile>& file) override {
        int fd = ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return LastError();
        file = std::make_unique<PosixFile>(fd);
        return {};
    }

    // The file is named beside the target only now, still locked, and renamed over it at once.
    // A name taken (EEXIST) leaves it unnamed, for the writer to try another.
    std::error_code Replace(const NativeTarget& target, NativeTemporary& temporary,
                            const std::string& backup) override {
        PosixFile& file = Posix(*temporary.file);
        // No replace here makes a backup, but a Windows writer may have left one (a folder
        // shared with Windows); beside a missing target it is the only old file, and stays.
        if (target.exists) RemoveUnheld(backup);
        if (temporary.unnamed) {
            const std::string self = "/proc/self/fd/" + std::to_string(file.Fd());
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.name.c_str(),
                         AT_SYMLINK_FOLLOW) != 0)
                return LastError();
            temporary.unnamed = false;
        }
        if (::rename(temporary.name.c_str(), target.path.c_str()) != 0) return LastError();
        // Flushed before, so a close can lose nothing now; it ends the lock.
        (void)file.Close();
        return {};
    }

    void Discard(NativeTemporary& temporary) override {
        if (!temporary.unnamed) ::unlink(temporary.name.c_str());  // still locked: ours alone
        if (temporary.file) (void)temporary.file->Close();
    }

    // Each writer holds its own file's lock, which is all another needs to know.
    WriterLock LockWriters(const NativeTarget&) override {
        return {nullptr, [](void*) {}};
    }

    // A writer holds its lock while the file is named; a file nobody holds is one a killed
    // write left behind.
    bool RemoveUnheld(const std::string& path) override {
        int fd = OpenUnheld(path);
        if (fd < 0) return errno == ENOENT;
        bool removed = ::unlink(path.c_str()) == 0;
        ::close(fd);
        return removed;
    }

    bool MoveBack(const std::string& backup, const std::string& target) override {
        int fd = OpenUnheld(backup);
        if (fd < 0) return false;
        // A link fails where the target has come back meanwhile, and then nothing is moved.
        bool moved = ::link(backup.c_str(), target.c_str()) == 0;
        if (moved) ::unlink(backup.c_str());
        ::close(fd);
        return moved;
    }

    std::size_t NameStart(const std::string& path) const override {
        auto slash = path.rfind('/');
        return slash == std::string::npos ? 0 : slash + 1;
    }
};

}  // namespace

NativeFileSystem& SystemFileSystem() {
    static PosixFileSystem files;
    return files;
}

}  // namespace vorsilan
