#include <string>

#include "Exception.h"
#include "FileContent.h"
#include "HostPath.h"
#include "IniFile.h"

namespace vorsilan {

// Our own profile writer: one read-modify-write of the whole file per call, crash-safe.
void TIniFile::WriteString(std::string_view section, std::string_view key,
                           std::string_view value) const {
    const std::string path = NativePath(fileName_);
    FileContent current;
    if (!ReadFileContent(path, current)) {
        if (auto edited = WithIniValue(current.bytes, section, key, value)) {
            if (!ReplaceFileContent(path, *edited, current.bytes)) return;
        }
    }
    throw Exception(Format("Unable to write to %s", fileName_));
}

}  // namespace vorsilan
