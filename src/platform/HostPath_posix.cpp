#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "HostPath.h"
#include "HostPath_p.h"
#include "TextUtil.h"

namespace vorsilan {
namespace {

// Joins with "/" for every backslash or slash, a run of them counting as one.
void AppendWithSeparators(std::string& native, std::string_view hostPath) {
    for (char c : hostPath) {
        bool separator = c == '\\' || c == '/';
        if (separator && !native.empty() && native.back() == '/') continue;
        native.push_back(separator ? '/' : c);
    }
}

struct FolderCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The name of the first entry of folder, in the folder's own order, that equals name but for
// ASCII letter case; "" when there is none or the folder cannot be read. Wine takes the first
// such entry its directory read returns, so on the same folder both pick the same one.
std::string CaseVariantIn(const std::string& folder, std::string_view name) {
    std::unique_ptr<DIR, FolderCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) return {};
    while (const dirent* entry = ::readdir(dir.get()))
        if (EqualsIgnoringAsciiCase(entry->d_name, name)) return entry->d_name;
    return {};
}

// Looks the components of native after its first rootLength characters up as Wine looks up a DOS
// name: each by its exact name when that exists, else by a case variant; from the first that
// has neither, the rest stays as written. The folder is read only when an exact name is missing.
// When the entry found exists, entry gets what stat says of it.
std::string WithNamesAsFound(std::string native, std::size_t rootLength,
                             std::optional<struct stat>& entry) {
    struct stat status = {};
    if (::stat(native.c_str(), &status) == 0) {
        entry = status;
        return native;
    }
    if (errno != ENOENT) return native;
    std::string found = native.substr(0, rootLength);
    for (std::size_t begin = rootLength; begin < native.size();) {
        std::size_t end = std::min(native.find('/', begin), native.size());
        std::string_view name = std::string_view(native).substr(begin, end - begin);
        std::string exact = found + std::string(name);
        if (name != "." && name != ".." && ::stat(exact.c_str(), &status) != 0) {
            // Only a missing name may have a variant: a folder we may not search, or a file on
            // the way, fails the same for every spelling.
            std::string variant = errno == ENOENT ? CaseVariantIn(found, name) : std::string();
            if (variant.empty()) return found + native.substr(begin);
            exact = found + variant;
        }
        found = std::move(exact);
        if (end < native.size()) found += '/';
        begin = end + 1;
    }
    if (::stat(found.c_str(), &status) == 0) entry = status;
    return found;
}

}  // namespace

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::string WinePrefix() {
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) return prefix;
    std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.wine";
}

std::string DriveFolder(char letter) {
    if (!IsDriveLetter(letter)) return {};
    std::string prefix = WinePrefix();
    if (prefix.empty()) return {};
    std::string folder = prefix + "/dosdevices/" + AsciiLower(letter) + ":";
    struct stat status = {};
    return ::lstat(folder.c_str(), &status) == 0 ? folder : std::string();
}

std::string NativePath(std::string_view hostPath) {
    std::optional<struct stat> entry;
    return NativePath(hostPath, entry);
}

std::string NativePath(std::string_view hostPath, std::optional<struct stat>& entry) {
    entry.reset();
    std::string native;
    native.reserve(hostPath.size() + 32);
    if (hostPath.size() >= 2 && IsDriveLetter(hostPath[0]) && hostPath[1] == ':') {
        if (std::string drive = DriveFolder(hostPath[0]); !drive.empty()) {
            // "c:" alone, like "c:\", is the drive's root: Wine keeps no current folder per drive.
            native = drive + "/";
            hostPath.remove_prefix(2);
        }
    }
    // The drive's own folder is the prefix's, named exactly; only the text after it is the host's.
    std::size_t rootLength = native.size();
    AppendWithSeparators(native, hostPath);
    if (rootLength == 0 && native.starts_with('/')) rootLength = 1;
    return WithNamesAsFound(std::move(native), rootLength, entry);
}

}  // namespace vorsilan
