#pragma once

// The POSIX build only: the calling thread's last error, errno, as an error_code.
#include <cerrno>
#include <system_error>

namespace vorsilan {

inline std::error_code LastError() {
    return {errno, std::system_category()};
}

}  // namespace vorsilan
