#include "NativeFile.h"

// Alone in its file, so that a program linking another CurrentFileSystem never links this one.
namespace vorsilan {

NativeFileSystem& CurrentFileSystem() {
    return SystemFileSystem();
}

}  // namespace vorsilan
