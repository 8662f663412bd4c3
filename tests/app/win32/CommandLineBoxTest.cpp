// vorsilan.exe's command line as a Windows user without a console meets it: started as Explorer
// starts it, with no console to attach to and no standard handle, each command line of a table
// must show its answer in a box captioned as the program's error box ("vorsilan"), with one OK
// button, the text the program writes into a pipe (read first, from a run with redirected
// handles), the stop sign for an error and the information sign for an answer, and end with that
// run's exit code once OK is pressed.
//   vorsilan_command_line_box PATH\vorsilan.exe VERSION
// Nothing waits a fixed time: every wait polls for what it needs, with a deadline.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "support/WineName.h"

namespace {

constexpr DWORD kTimeoutMs = 30000;  // for anything to show up; it normally takes milliseconds

int failures = 0;

void Fail(const std::wstring& message) {
    std::wprintf(L"FAIL: %ls\n", message.c_str());
    ++failures;
}

std::wstring Quoted(const std::wstring& argument) {
    return L"\"" + argument + L"\"";  // no argument of the table holds a quote
}

std::wstring CommandLine(const std::wstring& exe, const std::vector<std::wstring>& arguments) {
    std::wstring line = Quoted(exe);
    for (const std::wstring& argument : arguments) line += L" " + Quoted(argument);
    return line;
}

std::wstring FromUtf8(const std::string& text) {
    int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

struct Run {
    std::wstring text;  // what the program wrote, CRLF read as LF
    DWORD exitCode = 0;
};

// Runs the program with both standard handles redirected to one pipe.
std::optional<Run> RunRedirected(const std::wstring& exe, const std::vector<std::wstring>& args) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0)) return std::nullopt;
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = write;
    startup.hStdError = write;
    PROCESS_INFORMATION process{};
    std::wstring line = CommandLine(exe, args);
    BOOL started = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE,
                                  DETACHED_PROCESS, nullptr, nullptr, &startup, &process);
    CloseHandle(write);
    if (!started) {
        CloseHandle(read);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(read);
    Run run;
    if (WaitForSingleObject(process.hProcess, kTimeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 99);
        run.exitCode = 99;
    } else {
        GetExitCodeProcess(process.hProcess, &run.exitCode);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (size_t at; (at = bytes.find("\r\n")) != std::string::npos;) bytes.erase(at, 1);
    run.text = FromUtf8(bytes);
    return run;
}

struct Search {
    DWORD processId;
    HWND box = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (owner == search->processId && IsWindowVisible(window) &&
        std::wstring(className) == L"#32770") {
        search->box = window;
        return FALSE;
    }
    return TRUE;
}

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

BOOL CALLBACK CollectButtons(HWND child, LPARAM data) {
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    if (IsWindowVisible(child) && _wcsicmp(className, L"Button") == 0)
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
    return TRUE;
}

// The message box's text: the static control a message box holds it in.
constexpr int kMessageTextId = 0xFFFF;

BOOL CALLBACK FindIcon(HWND child, LPARAM data) {
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    if (IsWindowVisible(child) && _wcsicmp(className, L"Static") == 0 &&
        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        *reinterpret_cast<HWND*>(data) = child;
        return FALSE;
    }
    return TRUE;
}

// The signs a message box can show. The box's icon handle belongs to the program's process, where
// no other process can read its image, so the sign is told by the pixels it shows on the screen.
struct Sign {
    LPCWSTR id;  // a system icon's resource
    const wchar_t* name;
};
const Sign kSigns[] = {{reinterpret_cast<LPCWSTR>(IDI_HAND), L"the stop sign"},
                       {reinterpret_cast<LPCWSTR>(IDI_INFORMATION), L"the information sign"},
                       {reinterpret_cast<LPCWSTR>(IDI_EXCLAMATION), L"the exclamation mark"},
                       {reinterpret_cast<LPCWSTR>(IDI_QUESTION), L"the question mark"}};

using Pixels = std::vector<DWORD>;

// The pixels of a width x height picture that paint() draws, as 0x00RRGGBB.
template <typename Paint>
Pixels Picture(int width, int height, Paint paint) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    paint(memory);
    GdiFlush();
    Pixels pixels(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + width * height);
    for (DWORD& pixel : pixels) pixel &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

// Whether the whole of the box's icon control is in sight: nothing of another window over it.
bool InSight(HWND box, const RECT& icon) {
    const POINT corners[] = {{icon.left, icon.top},
                             {icon.right - 1, icon.top},
                             {icon.left, icon.bottom - 1},
                             {icon.right - 1, icon.bottom - 1}};
    for (POINT corner : corners)
        if (GetAncestor(WindowFromPoint(corner), GA_ROOT) != box) return false;
    return true;
}

// The sign the box's icon control shows, once it is painted and in sight, or nullptr by the
// deadline. Each sign is drawn on the box's own background, read off the control's corner, which
// no sign covers, and compared pixel for pixel.
const Sign* SignShown(HWND box, HWND icon, HANDLE process, ULONGLONG deadline) {
    RECT place{};
    GetWindowRect(icon, &place);
    const int width = place.right - place.left, height = place.bottom - place.top;
    for (;;) {
        if (InSight(box, place)) {
            HDC screen = GetDC(nullptr);
            Pixels shown = Picture(width, height, [&](HDC memory) {
                BitBlt(memory, 0, 0, width, height, screen, place.left, place.top, SRCCOPY);
            });
            ReleaseDC(nullptr, screen);
            // A picture's 0x00RRGGBB as the 0x00BBGGRR of a colour.
            COLORREF background = RGB(shown[0] >> 16 & 0xFF, shown[0] >> 8 & 0xFF, shown[0] & 0xFF);
            for (const Sign& sign : kSigns) {
                Pixels drawn = Picture(width, height, [&](HDC memory) {
                    HBRUSH brush = CreateSolidBrush(background);
                    RECT all{0, 0, width, height};
                    FillRect(memory, &all, brush);
                    DeleteObject(brush);
                    DrawIconEx(memory, 0, 0, LoadIconW(nullptr, sign.id), width, height, 0, nullptr,
                               DI_NORMAL);
                });
                if (drawn == shown) return &sign;
            }
        }
        // As below: waiting on the process is the poll's pause.
        if (WaitForSingleObject(process, 20) == WAIT_OBJECT_0 || GetTickCount64() > deadline)
            return nullptr;
    }
}

void CheckCase(const std::wstring& exe, const std::vector<std::wstring>& args,
               const std::wstring& firstLine, DWORD wantedCode, const Sign& wantedSign) {
    std::wstring name = args.empty() ? L"" : args.front();
    for (size_t i = 1; i < args.size(); ++i) name += L" " + args[i];
    std::optional<Run> redirected = RunRedirected(exe, args);
    if (!redirected) return Fail(name + L": cannot start " + exe);
    if (redirected->exitCode != wantedCode)
        Fail(name + L": with redirected handles the exit code is " +
             std::to_wstring(redirected->exitCode) + L", not " + std::to_wstring(wantedCode));
    if (redirected->text.rfind(firstLine + L"\n", 0) != 0)
        Fail(name + L": with redirected handles it wrote \"" + redirected->text + L"\"");

    // As Explorer starts it: no console of ours to inherit, no standard handles.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring line = CommandLine(exe, args);
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                        nullptr, nullptr, &startup, &process))
        return Fail(name + L": cannot start " + exe);
    WaitForInputIdle(process.hProcess, kTimeoutMs);
    Search search{process.dwProcessId};
    ULONGLONG deadline = GetTickCount64() + kTimeoutMs;
    while (EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search)), search.box == nullptr) {
        // Waiting on the process is the poll's pause: it also sees the program end without a box.
        if (WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0 ||
            GetTickCount64() > deadline)
            break;
    }
    if (search.box == nullptr) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        Fail(name + L": no box came up (exit code " + std::to_wstring(code) + L")");
        TerminateProcess(process.hProcess, 99);
    } else {
        if (TextOf(search.box) != L"vorsilan")
            Fail(name + L": the box is captioned \"" + TextOf(search.box) + L"\"");
        std::wstring wanted = redirected->text;
        if (!wanted.empty() && wanted.back() == L'\n') wanted.pop_back();
        HWND text = GetDlgItem(search.box, kMessageTextId);
        if (text == nullptr || TextOf(text) != wanted)
            Fail(name + L": the box reads \"" + (text ? TextOf(text) : L"") + L"\", not \"" +
                 wanted + L"\"");
        std::vector<HWND> buttons;
        EnumChildWindows(search.box, CollectButtons, reinterpret_cast<LPARAM>(&buttons));
        if (buttons.size() != 1 || GetDlgCtrlID(buttons.front()) != IDOK)
            Fail(name + L": the box has " + std::to_wstring(buttons.size()) +
                 L" buttons, not OK alone");
        HWND icon = nullptr;
        EnumChildWindows(search.box, FindIcon, reinterpret_cast<LPARAM>(&icon));
        if (icon == nullptr) {
            Fail(name + L": the box has no icon, not " + wantedSign.name);
        } else {
            const Sign* shown =
                SignShown(search.box, icon, process.hProcess, GetTickCount64() + kTimeoutMs);
            if (shown != &wantedSign)
                Fail(name + L": the box shows " +
                     (shown ? shown->name : L"none of the system's signs") + L", not " +
                     wantedSign.name);
        }
        PostMessageW(search.box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(buttons.empty() ? nullptr : buttons.front()));
    }
    DWORD code = 99;
    if (WaitForSingleObject(process.hProcess, kTimeoutMs) != WAIT_OBJECT_0) {
        Fail(name + L": the program did not end after OK");
        TerminateProcess(process.hProcess, 99);
    } else {
        GetExitCodeProcess(process.hProcess, &code);
        if (code != wantedCode)
            Fail(name + L": exit code " + std::to_wstring(code) + L", not " +
                 std::to_wstring(wantedCode));
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace

int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::wprintf(L"usage: vorsilan_command_line_box PATH\\vorsilan.exe VERSION\n");
        return 2;
    }
    const std::wstring exe = vorsilan::test::WineName(std::wstring(argv[1]));
    std::wstring version = argv[2];
    // A console of ours would be the program's parent console, which it would write to.
    FreeConsole();

    const std::wstring usage = L"Usage: vorsilan [--help | --version]";
    const Sign& stop = kSigns[0];
    const Sign& information = kSigns[1];
    struct Case {
        std::vector<std::wstring> arguments;
        std::wstring firstLine;
        DWORD exitCode;
        const Sign& sign;
    };
    const Case cases[] = {
        {{L"--bogus"}, L"vorsilan: unrecognized option '--bogus'", 2, stop},
        // A folder dropped on the program.
        {{L"C:\\Games\\GPL"}, L"vorsilan: unexpected argument 'C:\\Games\\GPL'", 2, stop},
        {{L"--help"}, usage, 0, information},
        {{L"--version"}, L"vorsilan " + version, 0, information},
    };
    int failed = 0;
    for (const Case& c : cases) {
        int before = failures;
        CheckCase(exe, c.arguments, c.firstLine, c.exitCode, c.sign);
        if (failures != before) ++failed;
    }
    std::wprintf(L"%d passed, %d failed\n", static_cast<int>(std::size(cases)) - failed, failed);
    return failed == 0 ? 0 : 1;
}
