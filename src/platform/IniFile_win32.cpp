#include <windows.h>

#include <string>

#include "IniFile.h"

namespace vorsilan {

// The system's profile writer, one call per value, exactly as asked.
std::error_code TIniFile::WriteValue(std::string_view section, std::string_view key,
                                     std::string_view value) const {
    std::string sectionText(section), keyText(key), valueText(value);
    if (::WritePrivateProfileStringA(sectionText.c_str(), keyText.c_str(), valueText.c_str(),
                                     fileName_.c_str()))
        return {};
    // A failure that leaves no reason must still count as one.
    DWORD reason = ::GetLastError();
    return {static_cast<int>(reason != 0 ? reason : ERROR_WRITE_FAULT), std::system_category()};
}

}  // namespace vorsilan
