#include <atomic>

#include "TestHooks.h"

// The test program's CurrentFileSystem, linked in place of the program's: the system's, unless a
// ScopedFileSystem gave another for a while.
namespace vorsilan {

namespace {
std::atomic<NativeFileSystem*> current{nullptr};
}

NativeFileSystem& CurrentFileSystem() {
    NativeFileSystem* files = current.load();
    return files ? *files : SystemFileSystem();
}

ScopedFileSystem::ScopedFileSystem(NativeFileSystem& files) : previous_(current.exchange(&files)) {}

ScopedFileSystem::~ScopedFileSystem() {
    current.store(previous_);
}

}  // namespace vorsilan
