#include <dirent.h>
#include <mntent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "DirectoryListing.h"
#include "HostPath.h"

namespace vorsilan {
namespace {

std::string CurrentFolder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Letter case aside first, so that "sub" and "Sub" stand together; then byte by byte.
bool NameLess(const std::string& a, const std::string& b) {
    int folded = strcasecmp(a.c_str(), b.c_str());
    return folded != 0 ? folded < 0 : a < b;
}

}  // namespace

std::string AbsoluteFolder(const std::string& text) {
    std::string native = NativePath(text);
    if (native.empty() || native[0] != '/') native = CurrentFolder() + "/" + native;
    std::vector<std::string> names;
    for (std::size_t at = 0; at <= native.size();) {
        std::size_t end = native.find('/', at);
        if (end == std::string::npos) end = native.size();
        std::string name = native.substr(at, end - at);
        if (name == "..") {
            if (!names.empty()) names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        at = end + 1;
    }
    std::string path;
    for (const std::string& name : names) path += "/" + name;
    return path.empty() ? "/" : path;
}

std::string FolderRoot(const std::string& /*path*/) {
    return "/";
}

std::string ParentFolder(const std::string& path) {
    if (path == "/") return {};
    std::size_t last = path.find_last_of('/');
    return last == 0 || last == std::string::npos ? "/" : path.substr(0, last);
}

std::string FolderName(const std::string& path) {
    return path == "/" ? path : path.substr(path.find_last_of('/') + 1);
}

std::string SubFolder(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool IsWithin(const std::string& path, const std::string& root) {
    if (root == "/") return path.starts_with('/');
    return path == root || path.starts_with(root + "/");
}

std::string ExistingFolder(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return {};
    std::string result = real;
    std::free(real);
    return IsFolder(result) ? result : std::string();
}

std::string FolderError(const std::string& path) {
    // A folder is entered to list it: it must be searchable and readable.
    if (access(path.c_str(), R_OK | X_OK) != 0) return std::strerror(errno);
    DIR* folder = opendir(path.c_str());
    if (!folder) return std::strerror(errno);
    closedir(folder);
    return {};
}

TFolderListing ListFolder(const std::string& path) {
    TFolderListing listing;
    DIR* folder = opendir(path.c_str());
    if (!folder) return listing;
    while (const dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        if (stat(SubFolder(path, name).c_str(), &info) != 0) continue;  // a link to nothing
        if (S_ISDIR(info.st_mode))
            listing.Folders.push_back(name);
        else if (S_ISREG(info.st_mode) && !name.starts_with('.'))
            listing.Files.push_back(name);
    }
    closedir(folder);
    std::sort(listing.Folders.begin(), listing.Folders.end(), NameLess);
    std::sort(listing.Files.begin(), listing.Files.end(), NameLess);
    return listing;
}

std::vector<TDrive> Drives() {
    std::vector<TDrive> drives{{"/", "/"}};
    // The Wine prefix's drives come as letters, right after the root, as the host knows them.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        std::string folder = DriveFolder(letter);
        std::string target = folder.empty() ? std::string() : ExistingFolder(folder);
        if (!target.empty()) drives.push_back({std::string{letter, ':'}, target});
    }
    // Then the volumes a device backs; the many kernel file systems are no drives.
    std::vector<std::string> points;
    if (FILE* table = setmntent("/proc/self/mounts", "r")) {
        while (const mntent* mount = getmntent(table)) {
            std::string point = mount->mnt_dir;
            if (std::string_view(mount->mnt_fsname).starts_with("/dev/") && point != "/" &&
                std::find(points.begin(), points.end(), point) == points.end())
                points.push_back(point);
        }
        endmntent(table);
    }
    std::sort(points.begin(), points.end());
    for (const std::string& point : points) drives.push_back({point, point});
    return drives;
}

}  // namespace vorsilan
