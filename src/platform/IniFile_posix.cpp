#include "HostPath.h"
#include "IniFile.h"

namespace vorsilan {

// The file the name finds through the Wine prefix's drives, in any letter case.
std::error_code TIniFile::WriteValue(std::string_view section, std::string_view key,
                                     std::string_view value) const {
    return ReplaceValue(NativePath(fileName_), section, key, value);
}

}  // namespace vorsilan
