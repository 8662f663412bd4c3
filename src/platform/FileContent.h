#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace vorsilan {

// Whole-file reads and crash-safe whole-file replacement on native paths: the INI writer of both
// builds, and the POSIX build's registry store. Paths are UTF-8; the Windows build hands them to
// the system as UTF-16. Failures are error codes; raising is left to the caller, which knows the
// message the user must see.

struct FileContent {
    bool exists = false;  // false: no entry of that name, and bytes is empty
    std::string bytes;
};

// Reads the file behind path, following symlinks. A missing file is not an error. A folder of
// that name is (EISDIR; ERROR_DIRECTORY on Windows). Where the file is missing because a write
// died inside the system's replace and left the old file under its backup name, that file is
// moved back first and read.
std::error_code ReadFileContent(const std::string& path, FileContent& content);

// Replaces the file's bytes with content, or creates the file when it does not exist (its folder
// must). Symlinks (and on Windows junctions), chains included, are followed to their final
// target, which is the entry that gets replaced; the links stay links. A write killed at any
// moment leaves the target with its old bytes or its new ones, and at most the files of one
// killed write beside it, under names derived from the target's, which the next write removes;
// no write lists the folder. The target keeps its permissions (its owner, when we may) and on
// Windows its attributes. A read-only file is refused, and so is one that another program holds
// open letting no one else write it. On failure the target is unchanged and nothing is left
// behind. previous must be the target's current bytes; they are needed only when the folder
// takes no new file and the file has to be rewritten in place, which cannot be crash-safe. How
// each system does it is beside its code (NativeFile_posix.cpp, NativeFile_win32.cpp); the
// steps common to both are in FileContent.cpp.
std::error_code ReplaceFileContent(const std::string& path, std::string_view content,
                                   std::string_view previous);
// The same, for a caller that edited the bytes it read in place and can make them again:
// previous() is called only where they are needed, so that a large file is not copied for a
// fallback that is seldom taken.
std::error_code ReplaceFileContent(const std::string& path, std::string_view content,
                                   const std::function<std::string()>& previous);

}  // namespace vorsilan
