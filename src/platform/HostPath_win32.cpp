#include "HostPath.h"

namespace vorsilan {

// On Windows the host's path text is the system's own, and drive letters are real drives.
std::string NativePath(std::string_view hostPath) {
    return std::string(hostPath);
}

}  // namespace vorsilan
