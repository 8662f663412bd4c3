/*
 * Fills a pattern's first "%s"; a pattern without one comes back unchanged.
 */
#include "Exception.h"

namespace vorsilan {

std::string Format(std::string_view pattern, std::string_view arg) {
    std::string result(pattern);
    if (auto at = result.find("%s"); at != std::string::npos) result.replace(at, 2, arg);
    return result;
}

}  // namespace vorsilan
