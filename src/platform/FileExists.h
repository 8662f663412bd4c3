#pragma once

#include <string>

namespace vorsilan {

// True when an entry of this host-form name exists and is not a folder. Hidden and read-only
// files count as present, and so does a symlink that ends at a file. Letter case does not
// matter: the name is found as Windows or Wine finds it (see NativePath). Never throws: a missing
// folder, missing permission or an invalid name all give false. On Windows a file that exists
// only as the user's copy in the virtual store counts as well, as it does for the host
// (VirtualStore.h).
bool FileExists(const std::string& hostPath) noexcept;

}  // namespace vorsilan
