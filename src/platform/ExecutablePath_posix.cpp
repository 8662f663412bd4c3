/*
 * Asks Linux's /proc for the running program's path.
 */
#include <unistd.h>

#include <array>

#include "ExecutablePath.h"

namespace vorsilan {

std::string RunningExecutablePath() {
    std::array<char, 4096> buffer{};
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    // readlink adds no terminator, so length alone bounds the text.
    if (length <= 0) return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace vorsilan
