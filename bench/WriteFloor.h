#pragma once

// The floor of one OK's write, for the OK benchmark: the least any program pays to put new
// bytes of a file in place crash-safely on this system, and to store two values. One part per
// system (WriteFloor_posix.cpp, WriteFloor_win32.cpp).
#include <memory>
#include <string>

#include "platform/Registry.h"

namespace vorsilan::bench {

// Reads the file whole, writes the bytes to a new temporary file beside it, flushes that and
// renames it over the file (MoveFileExW on Windows). False when any step fails.
bool FloorReplace(const std::string& path);

// Waits until what was written so far is on the disk, so that the first timed runs do not pay
// for the writeback of the folders made just before them. On Windows nothing: the runs under
// Wine take folders that bench/ok-write-under-wine made and settled with the Linux tools.
void SettleWrites();

// Where the store floor keeps its two values: on POSIX a file like the store, on Windows a key
// of the current user's.
class StoreFloor {
public:
    explicit StoreFloor(const std::string& folder);
    StoreFloor(const StoreFloor&) = delete;
    StoreFloor& operator=(const StoreFloor&) = delete;
    ~StoreFloor();
    // Stores both values the least costly crash-safe way the system has.
    bool Save(const std::string& path, const std::string& type);

private:
    std::string where_;                     // POSIX: the floor's store file
    [[maybe_unused]] void* key_ = nullptr;  // Windows: the floor's open key
};

// The program's own store for the benchmark, with its key made: on POSIX a store file in folder
// with the program's key; on Windows a key of the current user's of its own, removed at the end.
struct OurStore {
    explicit OurStore(const std::string& folder);
    OurStore(const OurStore&) = delete;
    OurStore& operator=(const OurStore&) = delete;
    ~OurStore();
    std::unique_ptr<TRegistry> registry;
    std::string key;
};

}  // namespace vorsilan::bench
