// The application: the window classes, the message loop and the calls queued for it, the
// screen and the error box.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>

#include <deque>

#include "Widgetset_win32.h"
#include "ui/Form.h"
#include "ui/Widgetset.h"

namespace vorsilan::win32 {

namespace {

// Runs the program's message loop and holds the calls put off until that loop gets to them.
// QueueCall stores a function in a deque and posts a message to a message-only window, whose
// procedure runs what is stored once the message is dispatched, so a call never runs inside
// QueueCall itself. Initialize has to come first, as it registers the window classes and makes
// that window. RunLoop ends through a flag that Terminate sets. The DPI helpers serve the
// conversion between device pixels and the component layer's units.
const wchar_t kQueueClass[] = L"VorsilanQueue";
constexpr UINT kRunQueued = WM_APP + 1;

bool terminated = false;
HWND queueWindow = nullptr;
std::deque<std::function<void()>> queued;

LRESULT CALLBACK QueueProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunQueued) {
        // One message drains the whole queue, including calls added by the calls it runs; the
        // messages posted for those then find it empty and do nothing.
        while (!queued.empty()) {
            std::function<void()> call = std::move(queued.front());
            // Taken off before it runs: a call that pumps messages itself can re-enter this
            // procedure, and would otherwise be run again.
            queued.pop_front();
            call();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

UINT SystemDpi() {
    using GetDpiForSystemFn = UINT(WINAPI*)();
    // Looked up once at run time, because older Windows versions lack the function and a direct
    // import would keep the program from starting there. Without it, the screen's device context
    // gives the DPI.
    static auto getDpiForSystem = reinterpret_cast<GetDpiForSystemFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32"), "GetDpiForSystem")));
    if (getDpiForSystem) return getDpiForSystem();
    HDC screen = GetDC(nullptr);
    UINT dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    return dpi ? dpi : 96;
}

}  // namespace

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

void RegisterClasses() {
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = FormProc;
    form.hInstance = Instance();
    form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A class brush may be a system colour index plus one, which keeps index 0 distinct from no
    // brush.
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = kFormClass;
    form.hIcon = static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON,
                                               GetSystemMetrics(SM_CXICON),
                                               GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    form.hIconSm = static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    RegisterClassExW(&form);

    WNDCLASSEXW panel{};
    panel.cbSize = sizeof panel;
    panel.style = CS_HREDRAW | CS_VREDRAW;
    panel.lpfnWndProc = PanelProc;
    panel.hInstance = Instance();
    panel.hCursor = form.hCursor;
    panel.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    panel.lpszClassName = kPanelClass;
    RegisterClassExW(&panel);

    WNDCLASSEXW queue{};
    queue.cbSize = sizeof queue;
    queue.lpfnWndProc = QueueProc;
    queue.hInstance = Instance();
    queue.lpszClassName = kQueueClass;
    RegisterClassExW(&queue);
}

UINT DpiOf(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32"), "GetDpiForWindow")));
    // A null window gets the system's DPI. A 0, which the system returns for an invalid handle,
    // becomes 96, so callers can divide by the result.
    UINT dpi = getDpiForWindow && window ? getDpiForWindow(window) : SystemDpi();
    return dpi ? dpi : 96;
}

UINT PrimaryDpi() {
    return SystemDpi();
}

}  // namespace vorsilan::win32

namespace vorsilan::widgetset {

using namespace vorsilan::win32;

void Initialize() {
    // Later calls do nothing: the classes and the queue window outlive Finalize and are used
    // again.
    static bool done = false;
    if (done) return;
    done = true;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterClasses();
    queueWindow = CreateWindowExW(0, kQueueClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  Instance(), nullptr);
}

void Finalize() {
    // The window classes stay registered for a later application; calls queued for the loop
    // that is going would run in a world that is gone.
    queued.clear();
}

void RunLoop() {
    // Cleared on entry, so a loop can run again after an earlier Terminate, and a Terminate made
    // before this point has no effect.
    terminated = false;
    MSG message;
    while (!terminated && GetMessageW(&message, nullptr, 0, 0) > 0) Handle(message);
}

void Terminate() {
    terminated = true;
    PostMessageW(queueWindow, WM_NULL, 0, 0);  // wakes the loop to see it
}

void ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A quit message is dropped here, while Terminate's flag stays set for RunLoop to see.
        if (message.message == WM_QUIT) continue;
        Handle(message);
    }
}

bool ProcessMessagesUntil(const std::function<bool()>& done, int timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        // Pumping and testing come before the time check, so a timeout of 0 still handles what is
        // waiting and asks done once.
        ProcessMessages();
        if (done()) return true;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        DWORD passed = GetTickCount() - start;
        if (passed >= static_cast<DWORD>(timeoutMs)) return false;
        // Sleeps for the time left at most: with 180 of 500 ms passed, 320. The flag makes it
        // return for input already seen but still queued, which it would otherwise sleep on.
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(timeoutMs) - passed, QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }
}

void QueueCall(std::function<void()> call) {
    queued.push_back(std::move(call));
    PostMessageW(queueWindow, kRunQueued, 0, 0);
}

TRect PrimaryWorkArea() {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    UINT dpi = PrimaryDpi();
    // TRect takes a width and height, not a right and bottom edge: a work area from 60 to 1920 is
    // 1860 wide before unscaling.
    return {Unscale(area.left, dpi), Unscale(area.top, dpi), Unscale(area.right - area.left, dpi),
            Unscale(area.bottom - area.top, dpi)};
}

void ShowErrorBox(TForm* owner, const std::string& caption, const std::string& text) {
    HWND window = owner && owner->Handle() ? owner->Handle()->Window : nullptr;
    // A hidden form counts as no owner, so the box becomes task modal instead.
    if (window && !IsWindowVisible(window)) window = nullptr;
    // Without a shown form to own it, the box still holds off the whole program.
    UINT style = MB_OK | MB_ICONSTOP | (window ? 0 : MB_TASKMODAL);
    MessageBoxW(window, Wide(text).c_str(), Wide(caption).c_str(), style);
}

}  // namespace vorsilan::widgetset
