#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorsilan {

// The folders whose files Windows virtualizes for a 32-bit program run by a standard user, such
// as the host: a file there that the user may not write is written to, and then read from, the
// user's own copy below the store folder (%LOCALAPPDATA%\VirtualStore).
struct VirtualizedFolders {
    std::vector<std::string> folders;  // absolute, e.g. "C:\Program Files (x86)"
    std::string store;                 // e.g. "C:\Users\ann\AppData\Local\VirtualStore"
};

// The path of the user's copy of a file: the store folder followed by the file's path without
// its drive, when the path lies inside one of the folders (letter case ignored, "/" and runs of
// separators counting as one "\"); "" for any other path, for the folders themselves, for
// relative and network paths, and when the store folder is unknown.
std::string VirtualStoreCopyPath(std::string_view fullPath, const VirtualizedFolders& virtualized);

}  // namespace vorsilan
