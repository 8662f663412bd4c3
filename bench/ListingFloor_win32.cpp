/*
 * Counts a folder's entries in one wildcard search, giving 0 when the search cannot start.
 */
#include <windows.h>

#include "ListingFloor.h"

namespace vorsilan::bench {

std::size_t ListingFloor(const std::string& folder) {
    std::string pattern = folder + "\\*";
    int length = MultiByteToWideChar(CP_UTF8, 0, pattern.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, pattern.c_str(), -1, wide.data(), length);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    std::size_t count = 0;
    // FindFirstFileW has already filled found with the first entry, so counting comes before the
    // next call.
    do count += found.cFileName[0] != L'\0';
    while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
}

}  // namespace vorsilan::bench
