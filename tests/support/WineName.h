#pragma once

#include <string>

namespace vorsilan::test {

// The name Wine gives a Unix path: drive Z: is the root, and the separators are backslashes
// ("/tmp/x" is "Z:\tmp\x"). ctest and the test folders name files by their Unix paths, which a
// Windows program under Wine must be given this way. Any other name is returned as it is.
template <class Char>
std::basic_string<Char> WineName(std::basic_string<Char> path) {
    if (path.empty() || path.front() != Char('/')) return path;
    std::basic_string<Char> name{Char('Z'), Char(':')};
    name += path;
    for (Char& c : name)
        if (c == Char('/')) c = Char('\\');
    return name;
}

}  // namespace vorsilan::test
