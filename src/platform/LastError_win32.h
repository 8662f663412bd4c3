#pragma once

// The Windows build only: a Windows error code, and the calling thread's last one, as an
// error_code.
#include <windows.h>

#include <system_error>

namespace vorsilan {

// A code a call returned (the registry's) or one of the system's ERROR_ constants.
inline std::error_code SystemError(DWORD code) {
    return {static_cast<int>(code), std::system_category()};
}

inline std::error_code LastError() {
    // A failure that leaves no reason must still count as one.
    DWORD reason = ::GetLastError();
    return SystemError(reason != 0 ? reason : ERROR_WRITE_FAULT);
}

}  // namespace vorsilan
