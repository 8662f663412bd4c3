#include <windows.h>

#include "Console.h"
#include "Utf16_win32.h"

namespace vorsilan {

namespace {

bool IsHandle(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// The console of the process that started this one, opened once; null when it has none (started
// from Explorer or a shortcut).
HANDLE ParentConsole() {
    static HANDLE console = [] {
        if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return HANDLE{nullptr};
        // The standard handles of a GUI process stay empty after attaching on older Windows, so
        // the console's screen buffer is opened by name.
        HANDLE opened =
            ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        return IsHandle(opened) ? opened : HANDLE{nullptr};
    }();
    return console;
}

bool WriteToFile(HANDLE file, std::string_view text) {
    // A file or pipe gets Windows' line ends, as a console program's text-mode output has them.
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 32);
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    DWORD written = 0;
    return ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

bool WriteToConsoleBuffer(HANDLE console, std::string_view text) {
    std::wstring wide = Wide(text);
    DWORD written = 0;
    return ::WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written,
                           nullptr) &&
           written == wide.size();
}

// For a program with nowhere to write: the text in a box, as the program's other messages are
// shown, without its last line end, which would show as an empty line.
bool ShowInMessageBox(Stream stream, std::string_view text, std::string_view title) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    UINT style =
        MB_OK | MB_TASKMODAL | (stream == Stream::Error ? MB_ICONSTOP : MB_ICONINFORMATION);
    return ::MessageBoxW(nullptr, Wide(text).c_str(), Wide(title).c_str(), style) != 0;
}

// Whether the command line holds only the program's name, as a plain start from Explorer, a
// shortcut or the menu gives it. The name ends at its closing quote when it starts with one, else
// at the first blank; that is how Windows reads the first word of a command line.
bool NothingAfterProgramName(const wchar_t* line) {
    const wchar_t* rest = line;
    if (*rest == L'"') {
        ++rest;
        while (*rest != L'\0' && *rest != L'"') ++rest;
        if (*rest == L'"') ++rest;
    } else {
        while (*rest != L'\0' && *rest != L' ' && *rest != L'\t') ++rest;
    }
    while (*rest == L' ' || *rest == L'\t') ++rest;
    return *rest == L'\0';
}

using SplitCommandLine = LPWSTR*(WINAPI*)(LPCWSTR, int*);

// CommandLineToArgvW, from shell32.dll loaded from the system folder only when the command line
// holds arguments: linked in, shell32 and the two libraries it brings would be loaded at every
// start of the dialog, which has no use for them.
SplitCommandLine CommandLineSplitter() {
    wchar_t folder[MAX_PATH];
    UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::wstring path(folder, length);
    path += L"\\shell32.dll";
    HMODULE shell = ::LoadLibraryW(path.c_str());
    if (shell == nullptr) return nullptr;
    // The library stays loaded for the rest of this short run.
    return reinterpret_cast<SplitCommandLine>(
        reinterpret_cast<void*>(::GetProcAddress(shell, "CommandLineToArgvW")));
}

}  // namespace

std::vector<std::string> ProgramArguments(int, char**) {
    const wchar_t* line = ::GetCommandLineW();
    std::vector<std::string> arguments;
    if (NothingAfterProgramName(line)) return arguments;
    // A system that cannot split the line leaves the arguments unread: the dialog opens.
    auto split = CommandLineSplitter();
    if (split == nullptr) return arguments;
    int count = 0;
    LPWSTR* wide = split(line, &count);
    if (wide == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

bool WriteToConsole(Stream stream, std::string_view text, std::string_view title) {
    HANDLE handle = ::GetStdHandle(stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (IsHandle(handle)) {
        if (::GetConsoleMode(handle, &mode)) return WriteToConsoleBuffer(handle, text);
        // Redirected to a file, a pipe or NUL. A handle of a console this process is not attached
        // to, which a GUI program may be given, is of no type.
        if (::GetFileType(handle) != FILE_TYPE_UNKNOWN) return WriteToFile(handle, text);
    }
    HANDLE console = ParentConsole();
    if (IsHandle(console)) return WriteToConsoleBuffer(console, text);
    return ShowInMessageBox(stream, text, title);
}

}  // namespace vorsilan
