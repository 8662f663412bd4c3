#include <sys/stat.h>

#include "FileExists.h"
#include "HostPath.h"

namespace vorsilan {

bool FileExists(const std::string& hostPath) noexcept {
    try {
        struct stat status = {};
        if (::stat(NativePath(hostPath).c_str(), &status) != 0) return false;
        return !S_ISDIR(status.st_mode);
    } catch (...) {
        return false;  // only an allocation can fail here; the test itself never reports an error
    }
}

}  // namespace vorsilan
