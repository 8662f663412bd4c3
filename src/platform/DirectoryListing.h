#pragma once

#include <string>
#include <system_error>
#include <vector>

// What the directory chooser asks of the file system: folder paths in this system's form, the
// entries of one folder, and the drives to offer. Paths are UTF-8, absolute, and end in a
// separator only at a root ("/", "C:\"). On POSIX a folder on a drive of the Wine prefix keeps
// that drive's Windows form ("c:\Games\GPL", root "c:\"), as the host and vorsilan.exe under
// Wine name it; every other folder is a POSIX path.
namespace vorsilan {

// One folder's entries by name, each group sorted without regard to letter case.
struct TFolderListing {
    std::vector<std::string> Folders;  // hidden ones too: a host installed under Wine is in ~/.wine
    std::vector<std::string> Files;
};

// A drive the chooser offers: the text shown ("c:", "/", "/media/usb") and the folder it opens.
struct TDrive {
    std::string Caption;
    std::string Root;
    bool operator==(const TDrive&) const = default;
};

// The absolute form of folder text, resolved against the current folder; empty text is the
// current folder. On POSIX text that starts with a letter the Wine prefix maps ("c:\GPL",
// "C:/GPL/") gives that drive's Windows form, the letter as written, and any other text goes
// through NativePath to a POSIX path. Nothing is looked up beyond that: the folder need not
// exist.
std::string AbsoluteFolder(const std::string& text);
// The root an absolute path lies on: "/", "C:\" or "\\server\share\" (a Wine drive's "c:\" on
// POSIX).
std::string FolderRoot(const std::string& path);
// The folder holding path, or "" for a root.
std::string ParentFolder(const std::string& path);
// The last name of path; a root is its own name.
std::string FolderName(const std::string& path);
// The entry name inside folder.
std::string SubFolder(const std::string& folder, const std::string& name);
// Whether path is root or lies below it (letter case aside, on Windows and on a Wine drive).
bool IsWithin(const std::string& path, const std::string& root);

// The existing folder path names, as the system names it (symbolic links resolved on POSIX,
// except on a Wine drive, whose Windows form stays as it is), or "" when path is no folder.
std::string ExistingFolder(const std::string& path);
// Why the folder cannot be entered: the system's error; success when it can.
std::error_code FolderError(const std::string& path);
// A FolderError in the system's words, without the line break a Windows message ends with.
std::string FolderErrorText(const std::error_code& error);
// The folder's subfolders and plain files; empty when it cannot be read.
TFolderListing ListFolder(const std::string& path);
// The drives: on Windows every logical drive by its letter; on POSIX the root, the Wine
// prefix's drive letters (each to its root in the Windows form, "C:\" as Windows gives it) and
// the mount points of mounted devices.
std::vector<TDrive> Drives();

}  // namespace vorsilan
