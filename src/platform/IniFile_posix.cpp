#include "HostPath.h"
#include "IniFile.h"

namespace vorsilan {

// The file the name finds through the Wine prefix's drives, in any letter case.
std::error_code TIniFile::WriteValues(std::span<const IniValue> values) const {
    return ReplaceValues(NativePath(fileName_), values);
}

}  // namespace vorsilan
