// The Win32 widgetset: every control is a window of its own, made with the Win32 API (user32,
// gdi32, comctl32). No dialog manager runs: the component layer sees every key first, so Enter
// and Escape press no default or cancel button, and the keyboard order is the form's own.
#include "ui/Widgetset.h"

#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

#include "Accessibility_win32.h"
#include "DirectoryChooser.h"
#include "WidgetHandle_win32.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/RadioGroup.h"

namespace vorsilan::widgetset {

using namespace vorsilan::win32;

namespace {

const wchar_t kFormClass[] = L"VorsilanForm";
const wchar_t kPanelClass[] = L"VorsilanPanel";
const wchar_t kQueueClass[] = L"VorsilanQueue";
constexpr UINT kRunQueued = WM_APP + 1;

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

bool terminated = false;
HWND queueWindow = nullptr;
std::deque<std::function<void()>> queued;

TForm& FormOf(WidgetHandle* form) {
    return *static_cast<TForm*>(form->Control);
}

UINT FormDpi(const WidgetHandle* handle) {
    TForm* form = handle->Control->Form();
    if (form && form->Handle()) return form->Handle()->Dpi;
    return handle->Dpi;
}

// The control a window stands for, walking up to it from a window inside it; null for the form.
TWinControl* ControlOfWindow(HWND window, HWND formWindow) {
    for (HWND at = window; at && at != formWindow; at = GetParent(at)) {
        WidgetHandle* handle = HandleOf(at);
        if (handle && !handle->Destroying)
            if (auto* control = dynamic_cast<TWinControl*>(handle->Control)) return control;
    }
    return nullptr;
}

void OnCommand(WPARAM wParam, LPARAM lParam) {
    WidgetHandle* handle = HandleOf(reinterpret_cast<HWND>(lParam));
    if (!handle || handle->Destroying || !handle->Reporting) return;
    WORD code = HIWORD(wParam);
    switch (handle->Control->Kind()) {
        case TControlKind::Edit:
            if (code == EN_CHANGE) static_cast<TEdit*>(handle->Control)->WidgetTextChanged();
            break;
        case TControlKind::GroupButton:
            // A radio button that takes the focus unchecked reports a click; only the user's
            // own click (or Space) counts.
            if (code == BN_CLICKED && !handle->TakingFocus) handle->Control->WidgetClicked();
            break;
        case TControlKind::BitBtn:
            if (code == BN_CLICKED) handle->Control->WidgetClicked();
            break;
        default: break;
    }
}

// The glyph strip's two images as a button image list: the left one in every state but the
// disabled one, the right one there; the strip's bottom-left colour is transparent.
HIMAGELIST MakeGlyphs(const std::string& glyph, UINT dpi) {
    std::string name;
    for (char c : glyph) name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    HBITMAP strip = nullptr;
    if (dpi >= 144)
        strip = static_cast<HBITMAP>(LoadImageW(Instance(), Wide(name + "_2X").c_str(),
                                                IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!strip)
        strip = static_cast<HBITMAP>(
            LoadImageW(Instance(), Wide(name).c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!strip) return nullptr;
    BITMAP info{};
    GetObjectW(strip, sizeof info, &info);
    int half = info.bmWidth / 2, height = info.bmHeight;
    int side = Scale(18, dpi);

    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    HGDIOBJ oldSource = SelectObject(source, strip);
    COLORREF transparent = GetPixel(source, 0, height - 1);
    HBITMAP states = CreateCompatibleBitmap(screen, side * 6, side);
    HGDIOBJ oldTarget = SelectObject(target, states);
    SetStretchBltMode(target, COLORONCOLOR);
    // Normal, hot, pressed, disabled, default, stylus hot.
    const int from[6] = {0, 0, 0, 1, 0, 0};
    for (int i = 0; i < 6; ++i)
        StretchBlt(target, i * side, 0, side, side, source, from[i] * half, 0, half, height,
                   SRCCOPY);
    SelectObject(target, oldTarget);
    SelectObject(source, oldSource);
    DeleteDC(target);
    DeleteDC(source);
    ReleaseDC(nullptr, screen);

    HIMAGELIST list = ImageList_Create(side, side, ILC_COLOR24 | ILC_MASK, 6, 0);
    ImageList_AddMasked(list, states, transparent);
    DeleteObject(states);
    DeleteObject(strip);
    return list;
}

void ApplyGlyph(WidgetHandle* handle) {
    if (handle->Glyphs) {
        BUTTON_IMAGELIST none{};
        none.himl = nullptr;
        SendMessageW(handle->Window, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&none));
        ImageList_Destroy(std::exchange(handle->Glyphs, nullptr));
    }
    if (handle->Glyph.empty()) return;
    UINT dpi = FormDpi(handle);
    handle->Glyphs = MakeGlyphs(handle->Glyph, dpi);
    if (!handle->Glyphs) return;
    BUTTON_IMAGELIST list{};
    list.himl = handle->Glyphs;
    list.margin = {Scale(4, dpi), 0, 0, 0};
    list.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
    SendMessageW(handle->Window, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list));
}

void PlaceChild(WidgetHandle* handle) {
    UINT dpi = FormDpi(handle);
    const TRect& b = handle->Bounds;
    int left = Scale(b.Left, dpi), top = Scale(b.Top, dpi);
    SetWindowPos(handle->Window, nullptr, left, top, Scale(b.Right(), dpi) - left,
                 Scale(b.Bottom(), dpi) - top, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT FrameForClient(HWND window, int width, int height, UINT dpi) {
    RECT frame{0, 0, width, height};
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static auto adjustForDpi = reinterpret_cast<AdjustForDpiFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32"), "AdjustWindowRectExForDpi")));
    if (adjustForDpi)
        adjustForDpi(&frame, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return frame;
}

// Everything on the form again at the form's resolution now: places, fonts, glyphs.
void Rescale(TControl& control) {
    WidgetHandle* handle = control.Handle();
    if (control.Kind() != TControlKind::Form) {
        PlaceChild(handle);
        SetFont(handle, handle->Font);
        if (control.Kind() == TControlKind::BitBtn) ApplyGlyph(handle);
        if (auto* label = dynamic_cast<TLabel*>(&control)) label->WidgetFontChanged();
    }
    if (auto* container = dynamic_cast<TWinControl*>(&control))
        for (TControl* child : container->Controls()) Rescale(*child);
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WidgetHandle* handle = HandleOf(window);
    if (!handle || handle->Destroying) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_SIZE:
            if (handle->Reporting) FormOf(handle).WidgetResized();
            return 0;
        case WM_GETMINMAXINFO: {
            if (handle->MinClientWidth <= 0 && handle->MinClientHeight <= 0) break;
            RECT frame = FrameForClient(window, Scale(handle->MinClientWidth, handle->Dpi),
                                        Scale(handle->MinClientHeight, handle->Dpi), handle->Dpi);
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
            return 0;
        }
        case WM_ACTIVATE:
            // Keeps the focus where the user left it, as a dialog does; the default would put it
            // on the frame.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                handle->LastFocus = focus && IsChild(window, focus) ? focus : nullptr;
                return 0;
            }
            if (HIWORD(wParam)) return 0;  // minimised
            if (!handle->Activated) {
                handle->Activated = true;
                FormOf(handle).WidgetActivated();
            } else if (handle->LastFocus && IsWindow(handle->LastFocus) &&
                       IsWindowEnabled(handle->LastFocus) && IsWindowVisible(handle->LastFocus)) {
                ::SetFocus(handle->LastFocus);
            }
            if (!GetFocus() || !IsChild(window, GetFocus())) ::SetFocus(window);
            return 0;
        case WM_CLOSE: FormOf(handle).WidgetCloseRequested(); return 0;
        case WM_COMMAND: OnCommand(wParam, lParam); return 0;
        case WM_DPICHANGED: {
            handle->Dpi = HIWORD(wParam);
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            Rescale(*handle->Control);
            SetWindowPos(window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_NCDESTROY:
            DetachHandle(window);
            handle->Window = nullptr;
            break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WidgetHandle* handle = HandleOf(window);
    if (!handle) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            RECT area;
            GetClientRect(window, &area);
            if (handle->Bevel == TBevelCut::bvLowered)
                DrawEdge(dc, &area, BDR_SUNKENOUTER, BF_RECT);
            else if (handle->Bevel == TBevelCut::bvRaised)
                DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_COMMAND: OnCommand(wParam, lParam); return 0;
        case WM_NCDESTROY:
            DetachHandle(window);
            handle->Window = nullptr;
            break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool Inside(HWND window, LPARAM lParam) {
    RECT area;
    GetClientRect(window, &area);
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return PtInRect(&area, at) != FALSE;
}

// The system's own controls, with what the component layer needs on top: a group box passes
// its radio buttons' notifications on, and a speed button works the mouse without ever taking
// the focus.
LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                             UINT_PTR /*id*/, DWORD_PTR data) {
    auto* handle = reinterpret_cast<WidgetHandle*>(data);
    TControlKind kind = handle->Control->Kind();
    switch (message) {
        case WM_COMMAND:
            if (kind == TControlKind::RadioGroup) {
                OnCommand(wParam, lParam);
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            // A group box paints only its frame; its panel clips it out, so it fills itself.
            if (kind == TControlKind::RadioGroup) {
                RECT area;
                GetClientRect(window, &area);
                FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
                return 1;
            }
            break;
        case WM_SETFOCUS:
            if (kind == TControlKind::GroupButton) {
                handle->TakingFocus = true;
                LRESULT result = DefSubclassProc(window, message, wParam, lParam);
                handle->TakingFocus = false;
                return result;
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (kind == TControlKind::SpeedButton) {
                handle->Pressed = true;
                SetCapture(window);
                SendMessageW(window, BM_SETSTATE, TRUE, 0);
                return 0;
            }
            break;
        case WM_MOUSEMOVE:
            if (kind == TControlKind::SpeedButton && handle->Pressed) {
                SendMessageW(window, BM_SETSTATE, Inside(window, lParam), 0);
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            if (kind == TControlKind::SpeedButton && handle->Pressed) {
                handle->Pressed = false;
                ReleaseCapture();
                SendMessageW(window, BM_SETSTATE, FALSE, 0);
                if (Inside(window, lParam) && IsWindowEnabled(window) && handle->Reporting)
                    handle->Control->WidgetClicked();
                return 0;
            }
            break;
        case WM_CAPTURECHANGED:
            if (kind == TControlKind::SpeedButton && handle->Pressed) {
                handle->Pressed = false;
                SendMessageW(window, BM_SETSTATE, FALSE, 0);
            }
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, ControlProc, 1);
            DetachHandle(window);
            handle->Window = nullptr;
            break;
        default: break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK QueueProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunQueued) {
        while (!queued.empty()) {
            std::function<void()> call = std::move(queued.front());
            queued.pop_front();
            call();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::optional<TKey> KeyOf(WPARAM key, LPARAM flags) {
    bool control = GetKeyState(VK_CONTROL) < 0, menu = GetKeyState(VK_MENU) < 0;
    if (control || menu) return std::nullopt;
    switch (key) {
        case VK_TAB: return GetKeyState(VK_SHIFT) < 0 ? TKey::BackTab : TKey::Tab;
        case VK_RETURN: return (flags & (1 << 24)) ? TKey::Enter : TKey::Return;
        case VK_SPACE: return TKey::Space;
        case VK_ESCAPE: return TKey::Escape;
        case VK_LEFT: return TKey::Left;
        case VK_RIGHT: return TKey::Right;
        case VK_HOME: return TKey::Home;
        case VK_END: return TKey::End;
        case VK_BACK: return TKey::Backspace;
        default: return std::nullopt;
    }
}

UINT VirtualKeyOf(TKey key) {
    switch (key) {
        case TKey::Tab:
        case TKey::BackTab: return VK_TAB;
        case TKey::Return:
        case TKey::Enter: return VK_RETURN;
        case TKey::Space: return VK_SPACE;
        case TKey::Escape: return VK_ESCAPE;
        case TKey::Left: return VK_LEFT;
        case TKey::Right: return VK_RIGHT;
        case TKey::Home: return VK_HOME;
        case TKey::End: return VK_END;
        case TKey::Backspace: return VK_BACK;
    }
    return 0;
}

// The arrow keys move the check through a radio group, as a dialog does: to the next enabled
// button, round the end, which takes the focus and is clicked.
bool MoveInGroup(TWinControl* control, UINT key) {
    if (!control || control->Kind() != TControlKind::GroupButton) return false;
    int step;
    if (key == VK_RIGHT || key == VK_DOWN)
        step = 1;
    else if (key == VK_LEFT || key == VK_UP)
        step = -1;
    else
        return false;
    auto* button = static_cast<TGroupButton*>(control);
    auto* group = static_cast<TRadioGroup*>(button->Parent());
    int count = static_cast<int>(group->Items().size());
    for (int i = 1; i < count; ++i) {
        TGroupButton* next = group->Button(((button->Index() + step * i) % count + count) % count);
        if (next && next->IsEnabled()) {
            next->SetFocus();
            next->WidgetClicked();
            break;
        }
    }
    return true;
}

// A key pressed at target, for the component layer first; true when it used the key and the
// window must not see it.
bool ComponentKey(HWND target, TKey key) {
    WidgetHandle* form = FormHandleOf(target);
    if (!form || form->Destroying || !form->Reporting) return false;
    TWinControl* control = ControlOfWindow(target, form->Window);
    return FormOf(form).WidgetKeyDown(control, key);
}

bool PreTranslate(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    WidgetHandle* form = FormHandleOf(message.hwnd);
    if (!form) return false;
    if (std::optional<TKey> key = KeyOf(message.wParam, message.lParam))
        if (ComponentKey(message.hwnd, *key)) return true;
    return MoveInGroup(ControlOfWindow(message.hwnd, form->Window),
                       static_cast<UINT>(message.wParam));
}

void Handle(MSG& message) {
    if (PreTranslate(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void RegisterClasses() {
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = FormProc;
    form.hInstance = Instance();
    form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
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

// Text for a ...A call: UTF-8 as it is where that is the process's code page (the manifest asks
// for it), else converted to the code page the system uses.
std::string AnsiText(const std::string& text) {
    if (GetACP() == CP_UTF8) return text;
    std::wstring wide = Wide(text);
    int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                     0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(), length,
                        nullptr, nullptr);
    return ansi;
}

}  // namespace

void Initialize() {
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
        if (message.message == WM_QUIT) continue;
        Handle(message);
    }
}

bool ProcessMessagesUntil(const std::function<bool()>& done, int timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        ProcessMessages();
        if (done()) return true;
        DWORD passed = GetTickCount() - start;
        if (passed >= static_cast<DWORD>(timeoutMs)) return false;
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
    return {Unscale(area.left, dpi), Unscale(area.top, dpi), Unscale(area.right - area.left, dpi),
            Unscale(area.bottom - area.top, dpi)};
}

void ShowErrorBox(TForm* owner, const std::string& caption, const std::string& text) {
    HWND window = owner && owner->Handle() ? owner->Handle()->Window : nullptr;
    if (window && !IsWindowVisible(window)) window = nullptr;
    // Without a shown form to own it, the box still holds off the whole program.
    UINT style = MB_OK | MB_ICONSTOP | (window ? 0 : MB_TASKMODAL);
    MessageBoxA(window, AnsiText(text).c_str(), AnsiText(caption).c_str(), style);
}

bool RunDirectoryChooser(TForm* owner, std::string& directory) {
    return win32::RunDirectoryChooser(owner && owner->Handle() ? owner->Handle()->Window : nullptr,
                                      owner && owner->Handle() ? owner->Handle()->Font : TFont{},
                                      directory);
}

WidgetHandle* CreateHandle(TControl& control) {
    auto* handle = new WidgetHandle;
    handle->Control = &control;
    TWinControl* parent = control.Parent();
    HWND parentWindow = parent && parent->Handle() ? parent->Handle()->Window : nullptr;
    const wchar_t* windowClass = L"BUTTON";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, exStyle = 0;
    switch (control.Kind()) {
        case TControlKind::Form:
            windowClass = kFormClass;
            style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
            exStyle = WS_EX_CONTROLPARENT;
            break;
        case TControlKind::Panel:
            windowClass = kPanelClass;
            style |= WS_CLIPCHILDREN;
            exStyle = WS_EX_CONTROLPARENT;
            break;
        case TControlKind::Label:
            windowClass = L"STATIC";
            style |= SS_LEFT;
            break;
        case TControlKind::Edit:
            windowClass = L"EDIT";
            style |= WS_TABSTOP | ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case TControlKind::SpeedButton: style |= BS_PUSHBUTTON; break;
        case TControlKind::RadioGroup:
            style |= BS_GROUPBOX;
            exStyle = WS_EX_CONTROLPARENT;
            break;
        case TControlKind::GroupButton: style |= BS_RADIOBUTTON; break;
        case TControlKind::BitBtn: style |= BS_PUSHBUTTON | WS_TABSTOP; break;
    }
    if (control.Kind() == TControlKind::Form) {
        handle->Window =
            CreateWindowExW(exStyle, windowClass, L"", style, CW_USEDEFAULT, CW_USEDEFAULT, 320,
                            240, nullptr, nullptr, Instance(), nullptr);
        AttachHandle(handle->Window, handle);
        handle->Dpi = DpiOf(handle->Window);
        // Focus rectangles and mnemonics always show, not only once the keyboard is used.
        SendMessageW(handle->Window, WM_CHANGEUISTATE,
                     MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    } else {
        handle->Window = CreateWindowExW(exStyle, windowClass, L"", style, 0, 0, 0, 0, parentWindow,
                                         nullptr, Instance(), nullptr);
        AttachHandle(handle->Window, handle);
        if (control.Kind() != TControlKind::Panel)
            SetWindowSubclass(handle->Window, ControlProc, 1, reinterpret_cast<DWORD_PTR>(handle));
    }
    // A panel is a window class of its own, which no standard object knows.
    MakeAccessible(handle->Window, control.Kind() == TControlKind::Panel ? ROLE_SYSTEM_PANE : 0);
    handle->Reporting = true;
    return handle;
}

void DestroyHandle(WidgetHandle* handle) {
    handle->Destroying = true;
    if (handle->Window) DestroyWindow(handle->Window);
    if (handle->Glyphs) ImageList_Destroy(handle->Glyphs);
    delete handle;
}

void SetBounds(WidgetHandle* handle, const TRect& bounds) {
    handle->Bounds = bounds;
    if (handle->Control->Kind() != TControlKind::Form) {
        PlaceChild(handle);
        return;
    }
    UINT dpi = handle->Dpi;
    RECT frame =
        FrameForClient(handle->Window, Scale(bounds.Width, dpi), Scale(bounds.Height, dpi), dpi);
    SetWindowPos(handle->Window, nullptr, Scale(bounds.Left, dpi) + frame.left,
                 Scale(bounds.Top, dpi) + frame.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

TRect Bounds(const WidgetHandle* handle) {
    if (handle->Control->Kind() != TControlKind::Form || !handle->Window) return handle->Bounds;
    RECT client;
    GetClientRect(handle->Window, &client);
    POINT origin{0, 0};
    ClientToScreen(handle->Window, &origin);
    UINT dpi = handle->Dpi;
    return {Unscale(origin.x, dpi), Unscale(origin.y, dpi), Unscale(client.right, dpi),
            Unscale(client.bottom, dpi)};
}

void SetCaption(WidgetHandle* handle, const std::string& caption) {
    SetWindowTextW(handle->Window, Wide(caption).c_str());
}

void SetFont(WidgetHandle* handle, const TFont& font) {
    handle->Font = font;
    if (handle->Control->Kind() == TControlKind::Form) return;
    SendMessageW(handle->Window, WM_SETFONT,
                 reinterpret_cast<WPARAM>(FontFor(font, FormDpi(handle))), TRUE);
}

void SetEnabled(WidgetHandle* handle, bool enabled) {
    EnableWindow(handle->Window, enabled);
}

void SetVisible(WidgetHandle* handle, bool visible) {
    ShowWindow(handle->Window, visible ? SW_SHOW : SW_HIDE);
    if (visible && handle->Control->Kind() == TControlKind::Form) UpdateWindow(handle->Window);
}

bool IsShowing(const WidgetHandle* handle) {
    return handle->Window && IsWindowVisible(handle->Window);
}

void SetAccessibleText(WidgetHandle* handle, const std::string& name,
                       const std::string& description) {
    win32::SetAccessibleText(handle->Window, Wide(name), Wide(description));
}

TRect PreferredBounds(const WidgetHandle* handle) {
    UINT dpi = FormDpi(handle);
    int length = GetWindowTextLengthW(handle->Window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(handle->Window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    HDC dc = GetDC(handle->Window);
    HGDIOBJ old = SelectObject(dc, FontFor(handle->Font, dpi));
    RECT area{0, 0, 0, 0};
    DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &area, DT_CALCRECT | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(handle->Window, dc);
    auto up = [dpi](int device) {
        return (device * 96 + static_cast<int>(dpi) - 1) / static_cast<int>(dpi);
    };
    return {handle->Bounds.Left, handle->Bounds.Top, up(area.right), up(area.bottom)};
}

void SetFocus(WidgetHandle* handle) {
    ::SetFocus(handle->Window);
}

void SimulateClick(WidgetHandle* handle) {
    HWND window = handle->Window;
    if (!window || !IsWindowEnabled(window) || !IsWindowVisible(window)) return;
    RECT area;
    GetClientRect(window, &area);
    LPARAM at = MAKELPARAM(area.right / 2, area.bottom / 2);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    if (IsWindow(window)) SendMessageW(window, WM_LBUTTONUP, 0, at);
}

TRect FrameBounds(const WidgetHandle* form) {
    RECT frame;
    GetWindowRect(form->Window, &frame);
    UINT dpi = form->Dpi;
    return {Unscale(frame.left, dpi), Unscale(frame.top, dpi),
            Unscale(frame.right - frame.left, dpi), Unscale(frame.bottom - frame.top, dpi)};
}

void MoveFrameTo(WidgetHandle* form, TPoint topLeft) {
    SetWindowPos(form->Window, nullptr, Scale(topLeft.X, form->Dpi), Scale(topLeft.Y, form->Dpi), 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetMinimumClientSize(WidgetHandle* form, int width, int height) {
    form->MinClientWidth = width;
    form->MinClientHeight = height;
}

bool IsActive(const WidgetHandle* form) {
    return form->Window && GetActiveWindow() == form->Window;
}

void Activate(WidgetHandle* form) {
    SetForegroundWindow(form->Window);
    SetActiveWindow(form->Window);
}

TWinControl* FocusedControl(const WidgetHandle* form) {
    HWND focus = GetFocus();
    if (!focus || !IsChild(form->Window, focus)) return nullptr;
    return ControlOfWindow(focus, form->Window);
}

void ClearFocus(WidgetHandle* form) {
    // The keyboard stays with the window, so that the next Tab reaches the form.
    if (FocusedControl(form)) ::SetFocus(form->Window);
}

void SimulateKey(WidgetHandle* form, TKey key) {
    HWND focus = GetFocus();
    HWND target =
        focus && (focus == form->Window || IsChild(form->Window, focus)) ? focus : form->Window;
    if (ComponentKey(target, key)) return;
    UINT code = VirtualKeyOf(key);
    if (MoveInGroup(ControlOfWindow(target, form->Window), code)) return;
    UINT scan = MapVirtualKeyW(code, MAPVK_VK_TO_VSC);
    LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
    if (key == TKey::Enter) down |= 1 << 24;
    SendMessageW(target, WM_KEYDOWN, code, down);
    wchar_t typed = key == TKey::Space ? L' ' : key == TKey::Backspace ? L'\b' : 0;
    if (typed && IsWindow(target)) SendMessageW(target, WM_CHAR, typed, down);
    if (IsWindow(target))
        SendMessageW(target, WM_KEYUP, code, down | (1u << 30) | (static_cast<LPARAM>(1u) << 31));
}

void SimulateTyping(WidgetHandle* form, const std::string& text) {
    HWND target = GetFocus();
    if (!target || (target != form->Window && !IsChild(form->Window, target))) return;
    for (wchar_t unit : Wide(text)) SendMessageW(target, WM_CHAR, unit, 1);
}

void SimulateCloseBox(WidgetHandle* form) {
    SendMessageW(form->Window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void SetBevel(WidgetHandle* panel, TBevelCut outer) {
    panel->Bevel = outer;
    InvalidateRect(panel->Window, nullptr, TRUE);
}

void SetFocusControl(WidgetHandle* /*label*/, WidgetHandle* /*control*/) {
    // The label is created just before its control, so assistive technology already reads it
    // as the control's name.
}

std::string EditText(const WidgetHandle* edit) {
    int length = GetWindowTextLengthW(edit->Window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    length = GetWindowTextW(edit->Window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return Utf8(text);
}

void SetEditText(WidgetHandle* edit, const std::string& text) {
    SetWindowTextW(edit->Window, Wide(text).c_str());
}

void SelectAll(WidgetHandle* edit) {
    SendMessageW(edit->Window, EM_SETSEL, 0, -1);
}

std::string SelectedText(const WidgetHandle* edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit->Window, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    std::wstring text = Wide(EditText(edit));
    if (start > end || end > text.size()) return {};
    return Utf8(std::wstring_view(text).substr(start, end - start));
}

void SetChecked(WidgetHandle* button, bool checked) {
    SendMessageW(button->Window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool IsChecked(const WidgetHandle* button) {
    return SendMessageW(button->Window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetGlyph(WidgetHandle* button, const std::string& glyph) {
    button->Glyph = glyph;
    ApplyGlyph(button);
}

}  // namespace vorsilan::widgetset
