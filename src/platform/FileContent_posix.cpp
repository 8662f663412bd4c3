#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <random>
#include <tuple>

#include "FileContent.h"

namespace vorsilan {
namespace {

std::error_code LastError() {
    return {errno, std::system_category()};
}

// Closes the descriptor when it goes out of scope unless released.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports whether the close itself succeeded (it can report a late write error).
    std::error_code Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? std::error_code{} : LastError();
    }

private:
    int fd_;
};

std::string NameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::error_code WriteAll(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        if (written == 0) return std::make_error_code(std::errc::no_space_on_device);
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return {};
}

bool IsReadOnly(const struct stat& status) {
    return (status.st_mode & 0222) == 0;
}

std::string TemporaryNameBeside(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    static std::mt19937 random{std::random_device{}()};
    return FolderOf(target) + "/." + NameOf(target) + "." + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + "-" + std::to_string(random() % 1000000) + ".tmp";
}

void FlushFolder(const std::string& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The rename has already happened, so the new content is in place either way; a file system
    // that cannot flush a folder (EINVAL) must not turn that success into a reported failure.
    if (dir.get() >= 0) ::fsync(dir.get());
}

// The fallback for a folder that takes no new file: the file is overwritten where it stands.
// This cannot be crash-safe, because there is no second copy to rename into place; to keep the
// window small, space is reserved first and only the bytes from the first difference on are
// rewritten, and a failed write is undone with the previous bytes.
std::error_code RewriteInPlace(const std::string& target, std::string_view content,
                               std::string_view previous) {
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0) return LastError();
    auto oldSize = static_cast<off_t>(previous.size());
    auto newSize = static_cast<off_t>(content.size());
    if (newSize > oldSize) {
        if (int error = ::posix_fallocate(fd.get(), 0, newSize); error != 0) {
            // Undo any growth; the bytes are untouched. (std::ignore takes a result the
            // fortified C library insists on, which a cast to void does not.)
            std::ignore = ::ftruncate(fd.get(), oldSize);
            return {error, std::system_category()};
        }
    }
    auto mismatch = std::mismatch(content.begin(), content.end(), previous.begin(), previous.end());
    auto from = static_cast<std::size_t>(mismatch.first - content.begin());
    std::error_code error = WriteAll(fd.get(), content.substr(from), static_cast<off_t>(from));
    if (!error && newSize < oldSize && ::ftruncate(fd.get(), newSize) != 0) error = LastError();
    if (!error && ::fsync(fd.get()) != 0) error = LastError();
    if (error) {
        (void)WriteAll(fd.get(), previous.substr(std::min(from, previous.size())),
                       static_cast<off_t>(from));
        std::ignore = ::ftruncate(fd.get(), oldSize);
        (void)::fsync(fd.get());
        return error;
    }
    return fd.Close();
}

}  // namespace

std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::error_code ReadFileContent(const std::string& path, FileContent& content) {
    content = {};
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return {};
        return LastError();
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return LastError();
    if (S_ISDIR(status.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    std::string bytes;
    if (status.st_size > 0) bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    content.exists = true;
    content.bytes = std::move(bytes);
    return {};
}

std::error_code ResolveSymlinks(const std::string& path, std::string& target) {
    std::string current = path;
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            if (errno == ENOENT) {
                target = current;
                return {};
            }
            return LastError();
        }
        if (!S_ISLNK(status.st_mode)) {
            target = current;
            return {};
        }
        std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 4096),
                         '\0');
        ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length < 0) return LastError();
        link.resize(static_cast<std::size_t>(length));
        current = link.starts_with('/') ? link : FolderOf(current) + "/" + link;
    }
    return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

std::error_code CheckReadAndReplace(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return LastError();
    if (S_ISDIR(status.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    if (IsReadOnly(status)) return std::make_error_code(std::errc::permission_denied);
    return ::access(path.c_str(), R_OK | W_OK) == 0 ? std::error_code{} : LastError();
}

std::error_code ReplaceFileContent(const std::string& path, std::string_view content,
                                   std::string_view previous) {
    std::string target;
    if (auto error = ResolveSymlinks(path, target)) return error;

    struct stat status {};
    bool exists = ::stat(target.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) return LastError();
    if (exists) {
        if (S_ISDIR(status.st_mode)) return std::make_error_code(std::errc::is_a_directory);
        if (IsReadOnly(status)) return std::make_error_code(std::errc::permission_denied);
        if (::access(target.c_str(), W_OK) != 0) return LastError();
    }

    std::string temporary;
    int created = -1;
    for (int attempt = 0; attempt < 100 && created < 0; ++attempt) {
        temporary = TemporaryNameBeside(target);
        // New files get the usual 0666 less the umask; an existing file's bits are copied below.
        mode_t mode = exists ? 0600 : 0666;
        created = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (created < 0 && errno != EEXIST) break;
    }
    if (created < 0) {
        if (exists && (errno == EACCES || errno == EPERM))
            return RewriteInPlace(target, content, previous);
        return LastError();
    }
    FileDescriptor fd(created);

    auto fail = [&](std::error_code error) {
        ::unlink(temporary.c_str());
        return error;
    };
    if (exists) {
        // Owner first: changing it clears set-id bits, which the chmod then restores. Best
        // effort: only root may.
        if (status.st_uid != ::geteuid() || status.st_gid != ::getegid())
            std::ignore = ::fchown(fd.get(), status.st_uid, status.st_gid);
        if (::fchmod(fd.get(), status.st_mode & 07777) != 0) return fail(LastError());
    }
    if (auto error = WriteAll(fd.get(), content, 0)) return fail(error);
    if (::fsync(fd.get()) != 0) return fail(LastError());
    if (auto error = fd.Close()) return fail(error);
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(LastError());
    FlushFolder(FolderOf(target));
    return {};
}

}  // namespace vorsilan
