#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorsilan {

// The text helpers of the whole layer. The INI writer and the registry store work on 8-bit text
// and compare names the way Windows does for plain ASCII; every error text is built by Format.
// Lines and blanks of the two file formats are in LineText.h.

// Returns pattern with its first "%s" replaced by arg; arg is inserted verbatim, so a "%s" in it
// stays as it is.
inline std::string Format(std::string_view pattern, std::string_view arg) {
    std::string result(pattern);
    if (auto at = result.find("%s"); at != std::string::npos) result.replace(at, 2, arg);
    return result;
}

// A letter that can name a drive, "a" to "z" in either case.
inline bool IsDriveLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A path that starts at a drive's root in Windows form, "c:\" or "C:\Games". No POSIX absolute
// path looks like that, so the form alone tells the two apart.
inline bool StartsAtDriveRoot(std::string_view path) {
    return path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && path[2] == '\\';
}

inline char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The value of a hexadecimal digit of either case, -1 for any other character.
inline int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

}  // namespace vorsilan
