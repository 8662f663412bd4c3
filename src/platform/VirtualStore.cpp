/*
 * Works on path text alone: both sides are normalized first, so that one prefix comparison settles
 * whether the path lies inside a virtualized folder, and no file is touched.
 */
#include "VirtualStore.h"

#include "TextUtil.h"

namespace vorsilan {
namespace {

// The path with "\" for every separator, a run of them as one, and none at the end.
std::string Normalized(std::string_view path) {
    std::string result;
    for (char c : path) {
        if (c == '/') c = '\\';
        if (c == '\\' && !result.empty() && result.back() == '\\') continue;
        result += c;
    }
    while (result.size() > 3 && result.back() == '\\') result.pop_back();
    return result;
}

}  // namespace

std::string VirtualStoreCopyPath(std::string_view fullPath, const VirtualizedFolders& virtualized) {
    std::string path = Normalized(fullPath);
    std::string store = Normalized(virtualized.store);
    if (!StartsAtDriveRoot(path) || !StartsAtDriveRoot(store)) return {};
    for (const std::string& folderText : virtualized.folders) {
        std::string folder = Normalized(folderText);
        if (!StartsAtDriveRoot(folder) || path.size() <= folder.size() + 1) continue;
        // The match must end at a separator: "C:\Windows2\a" begins with "C:\Windows" but has "2"
        // at index 10, so it is outside.
        if (path[folder.size()] != '\\' && folder.back() != '\\') continue;
        if (!EqualsIgnoringAsciiCase(std::string_view(path).substr(0, folder.size()), folder))
            continue;
        // Dropping only "C:" keeps the leading "\", so "C:\Windows\a.ini" becomes the store
        // followed by "\Windows\a.ini".
        return store + path.substr(2);
    }
    return {};
}

}  // namespace vorsilan
