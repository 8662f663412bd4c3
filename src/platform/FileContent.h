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
// target, which is the entry that gets replaced; the links stay links. The new bytes go to a
// temporary file created exclusively beside the target, checked as written, flushed and put in
// place in one step. previous must be the target's current bytes; they are needed only when the
// folder takes no new file and the file has to be rewritten in place.
// - POSIX: the temporary file is unnamed (O_TMPFILE) where the file system allows, a named one
//   elsewhere, locked (flock) while it is written; it is named beside the target only to be
//   renamed over it, and the folder is flushed afterwards. The target's permission bits (and,
//   when we may, its owner) are kept. A file without any write permission bit counts as
//   read-only and is refused, even for root.
// - Windows: ReplaceFileW puts it in place, keeping the target's attributes, security, creation
//   time and streams; a new file is moved in with MoveFileExW. Under Wine, whose ReplaceFileW is
//   two renames in a row, it is one MoveFileExW instead, which Wine does as one rename (see
//   NativeFile_win32.cpp). A file with the read-only attribute is refused (ERROR_ACCESS_DENIED),
//   and so is one that another program holds open without sharing writes.
// On failure the target is unchanged and no temporary file is left behind. Before it writes, it
// removes the files of our own naming that earlier writes, killed on the way, left beside the
// target, where no live writer holds them. The steps are portable (FileContent.cpp), over the
// native-file interface of NativeFile.h.
std::error_code ReplaceFileContent(const std::string& path, std::string_view content,
                                   std::string_view previous);
// The same, for a caller that edited the bytes it read in place and can make them again:
// previous() is called only where they are needed, so that a large file is not copied for a
// fallback that is seldom taken.
std::error_code ReplaceFileContent(const std::string& path, std::string_view content,
                                   const std::function<std::string()>& previous);

}  // namespace vorsilan
