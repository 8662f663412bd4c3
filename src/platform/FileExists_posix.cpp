#include <sys/stat.h>

#include <optional>

#include "FileExists.h"
#include "HostPath.h"
#include "HostPath_p.h"

namespace vorsilan {

bool FileExists(const std::string& hostPath) noexcept {
    try {
        std::optional<struct stat> entry;
        NativePath(hostPath, entry);
        return entry && !S_ISDIR(entry->st_mode);
    } catch (...) {
        return false;  // only an allocation can fail here; the test itself never reports an error
    }
}

}  // namespace vorsilan
