#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace vorsilan {

// Whole-file reads and crash-safe whole-file replacement on native paths, for the POSIX build (the
// Windows build leaves both to the system's own profile writer and registry). Failures are error
// codes; raising is left to the caller, which knows the message the user must see.

struct FileContent {
    bool exists = false;  // false: no entry of that name, and bytes is empty
    std::string bytes;
};

// Reads the file behind path, following symlinks. A missing file is not an error.
std::error_code ReadFileContent(const std::string& path, FileContent& content);

// Replaces the file's bytes with content, or creates the file when it does not exist (its folder
// must). Symlinks, chains included, are followed to their final target, which is the entry that
// gets replaced; the links stay links. The new bytes go to a temporary file created exclusively
// beside the target, checked as written, flushed and renamed over it; the folder is flushed
// afterwards. The target's permission bits (and, when we may, its owner) are kept. A file without
// any write permission bit counts as read-only and is refused, even for root.
// previous must be the target's current bytes; they are needed only when the folder takes no new
// file and the file has to be rewritten in place.
// On failure the target is unchanged and no temporary file is left behind.
std::error_code ReplaceFileContent(const std::string& path, std::string_view content,
                                   std::string_view previous);

// The final target of path after following symlinks; path itself when it is no link. Fails with
// ELOOP after 40 links. A dangling link yields the missing target's path.
std::error_code ResolveSymlinks(const std::string& path, std::string& target);

// The folder part of a native path: "." when it has none, "/" for a name in the root.
std::string FolderOf(const std::string& path);

// Success when the file exists and both reading it and replacing it would be allowed; otherwise
// why not (ENOENT, EISDIR, EACCES for a file without any write permission bit...).
std::error_code CheckReadAndReplace(const std::string& path);

}  // namespace vorsilan
