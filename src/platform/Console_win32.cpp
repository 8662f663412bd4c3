#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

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

}  // namespace

std::vector<std::string> ProgramArguments(int, char**) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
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
