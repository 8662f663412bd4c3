#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "HostPath.h"
#include "TextUtil.h"

namespace vorsilan {
namespace {

bool IsDriveLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Joins with "/" for every backslash or slash, a run of them counting as one.
void AppendWithSeparators(std::string& native, std::string_view hostPath) {
    for (char c : hostPath) {
        bool separator = c == '\\' || c == '/';
        if (separator && !native.empty() && native.back() == '/') continue;
        native.push_back(separator ? '/' : c);
    }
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
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 ? folder : std::string();
}

std::string NativePath(std::string_view hostPath) {
    std::string native;
    native.reserve(hostPath.size() + 32);
    if (hostPath.size() >= 2 && IsDriveLetter(hostPath[0]) && hostPath[1] == ':') {
        if (std::string drive = DriveFolder(hostPath[0]); !drive.empty()) {
            // "c:" alone, like "c:\", is the drive's root: Wine keeps no current folder per drive.
            native = drive + "/";
            hostPath.remove_prefix(2);
        }
    }
    AppendWithSeparators(native, hostPath);
    return native;
}

}  // namespace vorsilan
