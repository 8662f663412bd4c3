/*
 * Counts a folder's entries in one readdir pass, "." and ".." included; an unopenable folder gives
 * 0.
 */
#include <dirent.h>

#include "ListingFloor.h"

namespace vorsilan::bench {

std::size_t ListingFloor(const std::string& folder) {
    std::size_t count = 0;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    while (const dirent* entry = readdir(dir)) count += entry->d_name[0] != '\0';
    closedir(dir);
    return count;
}

}  // namespace vorsilan::bench
