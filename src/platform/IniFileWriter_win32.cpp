#include <windows.h>

#include <string>

#include "Exception.h"
#include "IniFile.h"

namespace vorsilan {

// The system's profile writer, one call per value, exactly as asked.
void TIniFile::WriteString(std::string_view section, std::string_view key,
                           std::string_view value) const {
    std::string sectionText(section), keyText(key), valueText(value);
    if (!::WritePrivateProfileStringA(sectionText.c_str(), keyText.c_str(), valueText.c_str(),
                                      fileName_.c_str()))
        throw Exception(Format("Unable to write to %s", fileName_));
}

}  // namespace vorsilan
