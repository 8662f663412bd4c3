#include "DirectoryListing_posix.h"

#include <dirent.h>
#include <mntent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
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

// A name's first 16 bytes folded as strcasecmp folds them, as two numbers that compare as the
// bytes do, so that names are mostly ordered by their keys alone; names whose keys are equal are
// compared whole.
struct SortKey {
    std::uint64_t high = 0, low = 0;
    std::size_t index = 0;
    bool operator<(const SortKey& other) const {
        return high != other.high ? high < other.high : low < other.low;
    }
    bool operator==(const SortKey& other) const { return high == other.high && low == other.low; }
    unsigned Byte(int at) const {
        return static_cast<unsigned>(((at < 8 ? high : low) >> (8 * (7 - at % 8))) & 0xFF);
    }
};

// Orders keys by their bytes, last byte first, each pass keeping the order of the one before
// (a radix sort): a folder of thousands is sorted in a few passes over it, where comparing
// would cost more than reading the folder. A byte all keys share takes no pass.
void SortKeys(std::vector<SortKey>& keys) {
    if (keys.size() < 256) {
        std::stable_sort(keys.begin(), keys.end());
        return;
    }
    std::vector<SortKey> sorted(keys.size());
    for (int at = 15; at >= 0; --at) {
        std::size_t start[257] = {};
        for (const SortKey& key : keys) ++start[key.Byte(at) + 1];
        if (std::find(start, start + 257, keys.size()) != start + 257) continue;
        for (int byte = 1; byte <= 256; ++byte) start[byte] += start[byte - 1];
        for (const SortKey& key : keys) sorted[start[key.Byte(at)]++] = key;
        keys.swap(sorted);
    }
}

// Sorts names as NameLess orders them, folding each name once rather than in every comparison.
void SortNames(std::vector<std::string>& names) {
    std::vector<SortKey> keys(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        SortKey& key = keys[i];
        key.index = i;
        for (std::size_t at = 0; at < 16 && at < name.size(); ++at) {
            auto folded =
                static_cast<std::uint64_t>(std::tolower(static_cast<unsigned char>(name[at])));
            (at < 8 ? key.high : key.low) |= folded << (8 * (7 - at % 8));
        }
    }
    SortKeys(keys);
    for (auto run = keys.begin(); run != keys.end();) {
        auto end =
            std::find_if(run, keys.end(), [&](const SortKey& key) { return !(key == *run); });
        if (end - run > 1)
            std::sort(run, end, [&](const SortKey& a, const SortKey& b) {
                return NameLess(names[a.index], names[b.index]);
            });
        run = end;
    }
    // Each name to its place, cycle by cycle, without a second list of them.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].index == i) continue;
        std::string held = std::move(names[i]);
        std::size_t at = i;
        while (keys[at].index != i) {
            std::size_t from = keys[at].index;
            names[at] = std::move(names[from]);
            keys[at].index = at;
            at = from;
        }
        names[at] = std::move(held);
        keys[at].index = at;
    }
}

// The kind of an entry as the listing reports it. Only where it reports none, or a link, whose
// kind is that of where it leads (a link to a folder is listed as a folder), is the system
// asked; a link that leads nowhere has no kind and is left out.
unsigned char EntryKind(DIR* folder, const dirent& entry) {
    unsigned char kind = ListedKind(entry);
    if (kind != DT_UNKNOWN && kind != DT_LNK) return kind;
    struct stat info = {};
    if (fstatat(dirfd(folder), entry.d_name, &info, 0) != 0) return DT_UNKNOWN;
    if (S_ISDIR(info.st_mode)) return DT_DIR;
    return S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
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
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        unsigned char kind = EntryKind(folder, *entry);
        if (kind == DT_DIR)
            listing.Folders.emplace_back(name);
        else if (kind == DT_REG && !name.starts_with('.'))
            listing.Files.emplace_back(name);
    }
    closedir(folder);
    SortNames(listing.Folders);
    SortNames(listing.Files);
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
