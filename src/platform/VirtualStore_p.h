#pragma once

// Private to the platform layer's Windows build: where this system keeps the user's copy of a
// file (VirtualStore.h says which files and how the path is made).
#include <string>

namespace vorsilan {

// The user's copy of a file named as the program names it (made absolute from the current
// folder first), with this system's folders; "" where Windows keeps none. Windows virtualizes
// %ProgramFiles% (both of them on 64-bit Windows), %ProgramData% and %SystemRoot% with
// everything below them.
std::string UserCopyPath(const std::string& hostPath);

}  // namespace vorsilan
