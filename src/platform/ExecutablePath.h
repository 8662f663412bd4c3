#pragma once

#include <string>

namespace vorsilan {

// The path of the running executable, or "" when the system does not tell.
std::string RunningExecutablePath();

}  // namespace vorsilan
