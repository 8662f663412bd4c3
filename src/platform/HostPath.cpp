/*
 * Rewrites host path text in one pass, changing only its separators.
 */
#include "HostPath.h"

namespace vorsilan {

std::string NativePath(std::string_view hostPath) {
    std::string native;
    native.reserve(hostPath.size());
    for (char c : hostPath) {
        bool separator = c == '\\' || c == '/';
        // A mixed run collapses too: "a\\/b" becomes "a/b".
        if (separator && !native.empty() && native.back() == '/') continue;
        native.push_back(separator ? '/' : c);
    }
    return native;
}

}  // namespace vorsilan
