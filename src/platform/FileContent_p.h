#pragma once

// What only the POSIX build's files share of FileContent: the native-file implementation and the
// registry store.
#include <string>
#include <system_error>

#include "FileContent.h"

namespace vorsilan {

// The final target of path after following symlinks; path itself when it is no link. Fails with
// ELOOP after 40 links. A dangling link yields the missing target's path.
std::error_code ResolveSymlinks(const std::string& path, std::string& target);

// The folder part of a native path: "." when it has none, "/" for a name in the root.
std::string FolderOf(const std::string& path);

// Success when the file exists and both reading it and replacing it would be allowed; otherwise
// why not (ENOENT, EISDIR, EACCES for a file without any write permission bit...).
std::error_code CheckReadAndReplace(const std::string& path);

// Every read of the registry store's file: ReadFileContent. Alone in ReadStoreFile_posix.cpp, so
// that a test program can link its own in its place, which counts the reads
// (tests/support/platform/).
std::error_code ReadStoreFile(const std::string& path, FileContent& content);

}  // namespace vorsilan
