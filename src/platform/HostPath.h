#pragma once

#include <string>
#include <string_view>

namespace vorsilan {

// Translates path text in the host's Windows form into the path this system opens.
// A backslash is a separator like "/", and a run of separators counts as one. Text that starts
// with a drive letter and a colon ("c:\Games", "Z:\home") goes through the Wine prefix's drive
// map, $WINEPREFIX/dosdevices/<letter>: ($HOME/.wine when WINEPREFIX is unset or empty), where
// that mapping exists; otherwise, and for everything else, the text stays as it stands, so
// relative text stays relative to the current directory and an empty folder before
// "\Core.ini" names the root.
// The names after the drive's folder are then found as Wine finds them on a case-sensitive file
// system: each by its exact name when that exists, else the first entry in the folder's own
// order that differs from it only in ASCII letter case; from the first name that has neither,
// the rest stays as written, so a file created there gets the name as typed. A folder is read
// only when a name in it is missing. Every file operation of the POSIX platform part on the
// host's path text (the file test, the INI writer, the directory chooser) goes through here; the
// registry store's own path does not. Error messages keep the text the caller gave, not this
// translation. On Windows the text is the system's own path and stays as it stands.
std::string NativePath(std::string_view hostPath);

}  // namespace vorsilan
