#pragma once

// Private to the platform layer's POSIX build.
#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

namespace vorsilan {

// The user's home folder: $HOME when it is absolute, else the password database's entry; ""
// when neither gives an absolute path. The Windows build keeps its settings in the registry and
// finds the host's folder by drive letter, so it needs none.
std::string HomeFolder();

// The Wine prefix: $WINEPREFIX, or $HOME/.wine when that is unset or empty; "" without a home.
std::string WinePrefix();

// NativePath, and what stat says of the entry it names (a link followed) when that exists, else
// nothing: the file test asks the system once for a name that is there as given.
std::string NativePath(std::string_view hostPath, std::optional<struct stat>& entry);

// The folder a drive letter maps to in the Wine prefix (e.g. "~/.wine/dosdevices/c:"), or ""
// when the prefix has no such drive.
std::string DriveFolder(char letter);

}  // namespace vorsilan
