#include "DirectoryListing_posix.h"

// Alone in its file, so that a program linking another ListedKind never links this one.
namespace vorsilan {

unsigned char ListedKind(const dirent& entry) {
    return entry.d_type;
}

}  // namespace vorsilan
