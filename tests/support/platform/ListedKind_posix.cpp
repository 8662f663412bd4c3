#include "TestHooks.h"
#include "platform/DirectoryListing_posix.h"

// The test program's ListedKind, linked in place of the program's: the kind the listing reports,
// or none while a test says so.
namespace vorsilan {

namespace {

bool& KindsUnknown() {
    static bool unknown = false;
    return unknown;
}

}  // namespace

unsigned char ListedKind(const dirent& entry) {
    return KindsUnknown() ? static_cast<unsigned char>(DT_UNKNOWN) : entry.d_type;
}

void SetListedKindsUnknown(bool unknown) {
    KindsUnknown() = unknown;
}

}  // namespace vorsilan
