#include <windows.h>

#include <algorithm>

#include "DirectoryListing.h"
#include "FullPath_win32.h"
#include "LastError_win32.h"
#include "Utf16_win32.h"

namespace vorsilan {
namespace {

std::string Message(DWORD error) {
    wchar_t* text = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring result = length ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    if (text) LocalFree(text);
    // The system's words, full stop and all, without the line break its message table ends
    // each text with; the error box decides the closing full stop.
    while (!result.empty() &&
           (result.back() == L'\n' || result.back() == L'\r' || result.back() == L' '))
        result.pop_back();
    return Utf8(result);
}

// The full path, or "" when the system gives none.
std::wstring FullPath(const std::wstring& path) {
    std::wstring full;
    return FullPathName(path, full) ? std::wstring() : full;
}

// Without a trailing separator, except at a root.
std::string Normal(std::string path) {
    if (path.empty()) return path;
    const std::string root = FolderRoot(path);
    while (path.size() > root.size() && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    return path.size() < root.size() ? root : path;
}

// A root already ends in a backslash: "C:\" gives "C:\*", "C:\Games" gives "C:\Games\*".
std::wstring Pattern(const std::wstring& folder) {
    return folder + (!folder.empty() && folder.back() == L'\\' ? L"*" : L"\\*");
}

// The key the system sorts name by without regard to letter case: keys compare byte by byte as
// CompareStringW compares the names, so that a folder of thousands is sorted by one call for
// each name instead of one for each comparison.
std::string SortKey(const std::wstring& name) {
    constexpr DWORD kFlags = LCMAP_SORTKEY | NORM_IGNORECASE;
    std::string key(name.size() * 8 + 16, '\0');
    int size = LCMapStringW(LOCALE_USER_DEFAULT, kFlags, name.c_str(), -1,
                            reinterpret_cast<wchar_t*>(key.data()), static_cast<int>(key.size()));
    if (size == 0) {
        size = LCMapStringW(LOCALE_USER_DEFAULT, kFlags, name.c_str(), -1, nullptr, 0);
        key.assign(static_cast<std::size_t>(size), '\0');
        size = LCMapStringW(LOCALE_USER_DEFAULT, kFlags, name.c_str(), -1,
                            reinterpret_cast<wchar_t*>(key.data()), size);
    }
    key.resize(static_cast<std::size_t>(size));
    return key;
}

// The names in the system's order without regard to letter case, as UTF-8; names it counts as
// equal by their UTF-16 code units.
std::vector<std::string> Sorted(const std::vector<std::wstring>& names) {
    std::vector<std::pair<std::string, const std::wstring*>> keyed;
    keyed.reserve(names.size());
    for (const std::wstring& name : names) keyed.emplace_back(SortKey(name), &name);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : *a.second < *b.second;
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const auto& [key, name] : keyed) sorted.push_back(Utf8(*name));
    return sorted;
}

}  // namespace

std::string AbsoluteFolder(const std::string& text) {
    std::wstring path = FullPath(Wide(text.empty() ? "." : text));
    if (path.empty()) path = FullPath(L".");
    return Normal(Utf8(path));
}

std::string ExistingFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {};
    return Normal(Utf8(FullPath(Wide(path))));
}

std::error_code FolderError(const std::string& path) {
    WIN32_FIND_DATAW probe;
    HANDLE search = FindFirstFileW(Pattern(Wide(path)).c_str(), &probe);
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
        return {};
    }
    std::error_code error = LastError();
    if (error.value() == ERROR_FILE_NOT_FOUND) return {};  // an empty folder
    return error;
}

std::string FolderErrorText(const std::error_code& error) {
    // The system's own text, through the W call: the run-time library's goes by the code page.
    if (error.category() != std::system_category()) return error.message();
    return Message(static_cast<DWORD>(error.value()));
}

TFolderListing ListFolder(const std::string& path) {
    std::vector<std::wstring> folders, files;
    WIN32_FIND_DATAW found;
    // Each entry's kind comes with it; no short names, and the entries in large batches.
    HANDLE search = FindFirstFileExW(Pattern(Wide(path)).c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? folders : files).push_back(name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    TFolderListing listing;
    listing.Folders = Sorted(folders);
    listing.Files = Sorted(files);
    return listing;
}

std::vector<TDrive> Drives() {
    std::vector<TDrive> drives;
    DWORD length = GetLogicalDriveStringsW(0, nullptr);
    std::wstring all(length, L'\0');
    GetLogicalDriveStringsW(length, all.data());
    // The buffer holds null-terminated roots one after another, closed by an empty string, which
    // ends the loop.
    for (const wchar_t* at = all.c_str(); *at; at += wcslen(at) + 1) {
        std::wstring root = at;
        // Letters only: asking each drive for its label could spin a removable one up.
        std::wstring shown = root.substr(0, 2);
        // Only the caption is lowered: "C:\" is shown as "c:" and still opens "C:\".
        CharLowerBuffW(shown.data(), static_cast<DWORD>(shown.size()));
        drives.push_back({Utf8(shown), Utf8(root)});
    }
    return drives;
}

}  // namespace vorsilan
