#include <windows.h>

#include "ExecutablePath.h"

namespace vorsilan {

std::string RunningExecutablePath() {
    char buffer[MAX_PATH + 1] = {};
    DWORD length = ::GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return std::string(buffer, length);
}

}  // namespace vorsilan
