/*
 * Splits paths, walks symlinks and checks access for the POSIX build. The link walk relies on the
 * folder split for relative links; the access check instead lets stat follow links itself. No
 * state is kept between calls.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileContent_p.h"
#include "LastError_posix.h"

namespace vorsilan {

std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // The general case would cut "/x" to an empty string.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::error_code ResolveSymlinks(const std::string& path, std::string& target) {
    std::string current = path;
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat status = {};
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
        // Some file systems, procfs among them, report size 0 for a link, hence the 4096 bytes;
        // readlink adds no terminator, so its count sets the length.
        std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 4096),
                         '\0');
        ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length < 0) return LastError();
        link.resize(static_cast<std::size_t>(length));
        // A relative link counts from the folder holding it: /a/b pointing to ../c gives /a/../c.
        current = link.starts_with('/') ? link : FolderOf(current) + "/" + link;
    }
    return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

std::error_code CheckReadAndReplace(const std::string& path) {
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0) return LastError();
    if (S_ISDIR(status.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    // A file without any write permission bit is read-only, even for root.
    if ((status.st_mode & 0222) == 0) return std::make_error_code(std::errc::permission_denied);
    // access judges by the real user and group IDs, not the effective ones.
    return ::access(path.c_str(), R_OK | W_OK) == 0 ? std::error_code{} : LastError();
}

}  // namespace vorsilan
