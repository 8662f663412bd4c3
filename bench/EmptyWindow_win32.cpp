// The Windows start-up floor: one empty window of the dialog's client size, registered, created
// and shown by the Win32 API alone, built by the same toolchain as vorsilan.exe. With
// --with-text the window holds one line of text in the dialog's font, which shows what loading
// a font costs on top. Built as the themed floor (VORSILAN_THEMED_FLOOR, with vorsilan.exe's
// manifest), it holds one themed button instead, which shows what common controls 6 cost.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstring>

namespace {

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    bool withText = std::strstr(commandLine, "--with-text") != nullptr;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = FloorProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"VorsilanFloor";
    RegisterClassW(&windowClass);
    RECT frame{0, 0, 298, 171};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND window = CreateWindowExW(0, L"VorsilanFloor", L"Floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                  nullptr, nullptr, instance, nullptr);
    if (withText) {
        HWND label = CreateWindowExW(0, L"STATIC", L"GPL folder", WS_CHILD | WS_VISIBLE, 16, 20, 50,
                                     13, window, nullptr, instance, nullptr);
        HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH, L"MS Sans Serif");
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
#ifdef VORSILAN_THEMED_FLOOR
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 125, 142, 81, 25,
                    window, nullptr, instance, nullptr);
#endif
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
