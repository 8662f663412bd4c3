#include <dirent.h>
#include <mntent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "DirectoryListing.h"
#include "HostPath.h"
#include "HostPath_p.h"
#include "LastError_posix.h"
#include "TextUtil.h"

namespace vorsilan {
namespace {

std::string CurrentFolder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

bool IsFolder(const std::string& path) {
    struct stat info = {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Text that starts with a drive letter the Wine prefix maps ("c:\Games", "C:GPL").
bool OnWineDrive(const std::string& text) {
    return text.size() >= 2 && text[1] == ':' && !DriveFolder(text[0]).empty();
}

// The names of a path from offset from on, split at any of separators, with empty names and "."
// dropped and ".." taking back the name before it (at the root it stays there).
std::vector<std::string> ResolvedNames(const std::string& path, std::size_t from,
                                       const char* separators) {
    std::vector<std::string> names;
    for (std::size_t at = from; at <= path.size();) {
        std::size_t end = std::min(path.find_first_of(separators, at), path.size());
        std::string name = path.substr(at, end - at);
        if (name == "..") {
            if (!names.empty()) names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        at = end + 1;
    }
    return names;
}

// The absolute Windows form of text on a drive, as Windows' full path gives it under Wine: the
// letter as written, a backslash for every run of separators, "." and ".." resolved, ".." at
// the root staying there. Wine keeps no current folder per drive, so "c:GPL" is "c:\GPL".
std::string DriveForm(const std::string& text) {
    const std::vector<std::string> names = ResolvedNames(text, 2, "\\/");
    std::string path{text[0], ':', '\\'};
    for (std::size_t i = 0; i < names.size(); ++i) path += (i ? "\\" : "") + names[i];
    return path;
}

// The folder a path names on this system: a drive's Windows form goes through its drive map,
// and names nothing on a drive the prefix lacks.
std::string Native(const std::string& path) {
    if (!StartsAtDriveRoot(path)) return path;
    return OnWineDrive(path) ? NativePath(path) : std::string();
}

// Letter case aside first, so that "sub" and "Sub" stand together; then byte by byte.
bool NameLess(const std::string& a, const std::string& b) {
    int folded = strcasecmp(a.c_str(), b.c_str());
    return folded != 0 ? folded < 0 : a < b;
}

}  // namespace

std::string AbsoluteFolder(const std::string& text) {
    if (OnWineDrive(text)) return DriveForm(text);
    std::string native = NativePath(text);
    if (native.empty() || native[0] != '/') native = CurrentFolder() + "/" + native;
    std::string path;
    for (const std::string& name : ResolvedNames(native, 0, "/")) path += "/" + name;
    return path.empty() ? "/" : path;
}

std::string ExistingFolder(const std::string& path) {
    // A folder on a drive keeps its Windows form, as under Wine: a link inside the drive is
    // followed, not resolved, since where it leads may have no Windows name.
    if (StartsAtDriveRoot(path)) return IsFolder(Native(path)) ? DriveForm(path) : std::string();
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return {};
    std::string result = real;
    std::free(real);
    return IsFolder(result) ? result : std::string();
}

std::error_code FolderError(const std::string& path) {
    std::string native = Native(path);
    // A folder is entered to list it: it must be searchable and readable.
    if (access(native.c_str(), R_OK | X_OK) != 0) return LastError();
    DIR* folder = opendir(native.c_str());
    if (!folder) return LastError();
    closedir(folder);
    return {};
}

std::string FolderErrorText(const std::error_code& error) {
    return error.message();  // strerror's text
}

TFolderListing ListFolder(const std::string& path) {
    TFolderListing listing;
    std::string native = Native(path);
    DIR* folder = opendir(native.c_str());
    if (!folder) return listing;
    while (const dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info = {};
        if (stat(SubFolder(native, name).c_str(), &info) != 0) continue;  // a link to nothing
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
    // The Wine prefix's drives come as letters, right after the root, as the host knows them,
    // each opening its root in the Windows form, the letter in upper case as Windows gives it.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        std::string folder = DriveFolder(letter);
        if (!folder.empty() && IsFolder(folder))
            drives.push_back(
                {std::string{letter, ':'}, std::string{AsciiUpper(letter), ':', '\\'}});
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
