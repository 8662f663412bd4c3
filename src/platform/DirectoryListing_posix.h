#pragma once

// Private to the platform layer's POSIX build.
#include <dirent.h>

namespace vorsilan {

// The kind of a listed entry as the folder listing reports it: its d_type. Alone in
// ListedKind_posix.cpp, so that a test program can link its own in its place, which can report
// every kind as unknown (DT_UNKNOWN, as some file systems leave it) to make the listing ask the
// system for each (tests/support/platform/).
unsigned char ListedKind(const dirent& entry);

}  // namespace vorsilan
