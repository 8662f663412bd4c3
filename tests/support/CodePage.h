#pragma once

// Windows only: names outside the process's ANSI code page, which the ...A calls cannot carry.
// A program without the UTF-8 code page in its manifest has the code page of its locale under
// Wine (Windows-1252 for C.UTF-8); on Windows 7 and 8.1 every program has the system's.
#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

#include "support/Utf16.h"

namespace vorsilan::test {

// UTF-8 as the UTF-16 of the ...W calls, converted apart from the program's own conversion.
inline std::wstring WideText(std::string_view utf8) {
    std::string bytes = Utf16Le(utf8);
    std::wstring wide(bytes.size() / 2, L'\0');
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return wide;
}

// Whether the process's ANSI code page lacks a character of the UTF-8 text.
inline bool OutsideCodePage(std::string_view utf8) {
    if (::GetACP() == CP_UTF8) return false;
    std::wstring wide = WideText(utf8);
    BOOL lossy = FALSE;
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0, nullptr,
                          &lossy);
    return lossy;
}

// A folder name in UTF-8 whose letters the process's ANSI code page lacks, "" when it has them
// all: a Cyrillic one, or a Greek one where the code page is Cyrillic.
inline std::string NameOutsideCodePage() {
    for (const char* name : {"Игра с друзьями", "Παιχνίδι", "ゲーム"})
        if (OutsideCodePage(name)) return name;
    return {};
}

// What a test that needs such a name says when the code page has every letter.
inline std::string NoNameOutsideCodePage() {
    return "the ANSI code page " + std::to_string(::GetACP()) +
           " has every letter: run in a locale whose code page lacks them (ctest sets "
           "LC_ALL=C.UTF-8, code page 1252)";
}

// Sets an environment variable of this process through the ...W calls for the lifetime of the
// object, then restores it.
class ScopedWideEnv {
public:
    ScopedWideEnv(std::wstring name, const std::wstring& value) : name_(std::move(name)) {
        DWORD size = ::GetEnvironmentVariableW(name_.c_str(), nullptr, 0);
        if (size > 0) {
            old_.resize(size);
            old_.resize(::GetEnvironmentVariableW(name_.c_str(), old_.data(), size));
            had_ = true;
        }
        ::SetEnvironmentVariableW(name_.c_str(), value.c_str());
    }
    ScopedWideEnv(const ScopedWideEnv&) = delete;
    ScopedWideEnv& operator=(const ScopedWideEnv&) = delete;
    ~ScopedWideEnv() { ::SetEnvironmentVariableW(name_.c_str(), had_ ? old_.c_str() : nullptr); }

private:
    std::wstring name_;
    std::wstring old_;
    bool had_ = false;
};

}  // namespace vorsilan::test
