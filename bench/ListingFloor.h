#pragma once

#include <cstddef>
#include <string>

namespace vorsilan::bench {

// The least any program pays to list a folder: one plain pass over its entries with the
// system's own calls (opendir/readdir; FindFirstFileW/FindNextFileW), each name looked at and
// nothing else asked. Returns how many entries it saw.
std::size_t ListingFloor(const std::string& folder);

}  // namespace vorsilan::bench
