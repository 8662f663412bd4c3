#include "DirectoryListing.h"

#include <string_view>

#include "TextUtil.h"

// The arithmetic of both path forms, the same on every system: the Windows form ("C:\GPL",
// "\\server\share\GPL"), which the Windows build uses for every path and the POSIX build for a
// folder on a Wine drive, and the POSIX form ("/home/ann"). Nothing here asks the file system.
namespace vorsilan {
namespace {

// A path in the Windows form: on a drive ("c:\Games", "C:") or on a network share.
bool InWindowsForm(std::string_view path) {
    return (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') ||
           path.starts_with("\\\\");
}

char SeparatorOf(std::string_view path) {
    return InWindowsForm(path) ? '\\' : '/';
}

}  // namespace

std::string FolderRoot(const std::string& path) {
    if (!InWindowsForm(path)) return "/";
    if (path[1] == ':') return path.substr(0, 2) + "\\";
    // "\\server\share\", or as much of it as the path has.
    std::size_t share = path.find('\\', 2);
    std::size_t end = share == std::string::npos ? share : path.find('\\', share + 1);
    return (end == std::string::npos ? path : path.substr(0, end)) + "\\";
}

std::string ParentFolder(const std::string& path) {
    const std::string root = FolderRoot(path);
    if (path.size() <= root.size()) return {};
    const char separator = SeparatorOf(path);
    std::size_t last = path.find_last_of(separator);
    if (last == std::string::npos || last < root.size()) return root;
    std::string parent = path.substr(0, last);
    while (parent.size() > root.size() && parent.back() == separator) parent.pop_back();
    return parent;
}

std::string FolderName(const std::string& path) {
    if (path.size() <= FolderRoot(path).size()) return path;
    return path.substr(path.find_last_of(SeparatorOf(path)) + 1);
}

std::string SubFolder(const std::string& folder, const std::string& name) {
    const char separator = SeparatorOf(folder);
    return folder +
           (!folder.empty() && folder.back() == separator ? "" : std::string(1, separator)) + name;
}

bool IsWithin(const std::string& path, const std::string& root) {
    if (InWindowsForm(root) != InWindowsForm(path)) return false;
    if (!InWindowsForm(root)) {
        if (root == "/") return path.starts_with('/');
        return path == root || path.starts_with(root + "/");
    }
    // Names in the Windows form are found without regard to letter case, as Windows and Wine
    // find them; a root is a drive's or a share's, whose names the drive list gives in ASCII.
    if (path.size() < root.size() ||
        !EqualsIgnoringAsciiCase(std::string_view(path).substr(0, root.size()), root))
        return false;
    return path.size() == root.size() || root.back() == '\\' || path[root.size()] == '\\';
}

}  // namespace vorsilan
