#pragma once

// The Windows build only: the calling thread's last Windows error as an error_code.
#include <windows.h>

#include <system_error>

namespace vorsilan {

inline std::error_code LastError() {
    // A failure that leaves no reason must still count as one.
    DWORD reason = ::GetLastError();
    return {static_cast<int>(reason != 0 ? reason : ERROR_WRITE_FAULT), std::system_category()};
}

}  // namespace vorsilan
