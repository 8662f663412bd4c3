#include <windows.h>

#include "ExecutablePath.h"
#include "Utf16_win32.h"

namespace vorsilan {

std::string RunningExecutablePath() {
    // A path longer than the buffer comes back cut, and then the buffer grows.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return Utf8(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace vorsilan
