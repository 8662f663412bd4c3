#pragma once

// Private to the platform layer's POSIX build.
#include <string>

namespace vorsilan {

// The user's home folder: $HOME when it is absolute, else the password database's entry; ""
// when neither gives an absolute path. The Windows build keeps its settings in the registry and
// finds the host's folder by drive letter, so it needs none.
std::string HomeFolder();

}  // namespace vorsilan
