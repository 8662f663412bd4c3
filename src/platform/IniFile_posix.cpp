#include "FileContent.h"
#include "HostPath.h"
#include "IniFile.h"

namespace vorsilan {

// Our own profile writer: one read-modify-write of the whole file per call, crash-safe.
std::error_code TIniFile::WriteValue(std::string_view section, std::string_view key,
                                     std::string_view value) const {
    const std::string path = NativePath(fileName_);
    FileContent current;
    if (auto error = ReadFileContent(path, current)) return error;
    std::string edited;
    if (auto error = WithIniValue(current.bytes, section, key, value, edited)) return error;
    return ReplaceFileContent(path, edited, current.bytes);
}

}  // namespace vorsilan
