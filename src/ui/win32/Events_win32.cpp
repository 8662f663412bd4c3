// The window procedures: what the windows report, translated into the components' few
// events, and the keys the component layer sees before any window.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>

#include <optional>

#include "Accessibility_win32.h"
#include "ControlKind_win32.h"
#include "Widgetset_win32.h"
#include "ui/Form.h"
#include "ui/Widgetset.h"

namespace vorsilan::win32 {

void OnCommand(WPARAM wParam, LPARAM lParam) {
    WidgetHandle* handle = HandleOf(reinterpret_cast<HWND>(lParam));
    if (!Reporting(handle)) return;
    if (auto command = Win32KindOf(handle->Control->Kind()).Command)
        command(handle, HIWORD(wParam));
}

namespace {

using TFlag = Win32Key::TFlag;

// Each of TKey's keys, in its order.
constexpr Win32Key kKeys[] = {
    {TKey::Tab, VK_TAB, TFlag::None, 0},
    {TKey::BackTab, VK_TAB, TFlag::Shift, 0},
    {TKey::Return, VK_RETURN, TFlag::None, 0},
    {TKey::Enter, VK_RETURN, TFlag::Extended, 0},
    {TKey::Space, VK_SPACE, TFlag::None, L' '},
    {TKey::Escape, VK_ESCAPE, TFlag::None, 0},
    {TKey::Left, VK_LEFT, TFlag::None, 0},
    {TKey::Right, VK_RIGHT, TFlag::None, 0},
    {TKey::Up, VK_UP, TFlag::None, 0},
    {TKey::Down, VK_DOWN, TFlag::None, 0},
    {TKey::Home, VK_HOME, TFlag::None, 0},
    {TKey::End, VK_END, TFlag::None, 0},
    {TKey::Backspace, VK_BACK, TFlag::None, L'\b'},
};
static_assert(IsKeyTable(kKeys), "one row for each key, in TKey's order");

// Not with Ctrl or Alt held. Of a code two keys share, the one whose flag is set; otherwise the
// key of that code that has none, whatever else is held (Shift and an arrow is the arrow).
std::optional<TKey> KeyOf(WPARAM code, LPARAM flags) {
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return std::nullopt;
    bool shift = GetKeyState(VK_SHIFT) < 0, extended = (flags & (1 << 24)) != 0;
    std::optional<TKey> alone;
    for (const Win32Key& row : kKeys) {
        if (row.Code != code) continue;
        if (row.Flag == TFlag::None)
            alone = row.Key;
        else if ((row.Flag == TFlag::Shift && shift) || (row.Flag == TFlag::Extended && extended))
            return row.Key;
    }
    return alone;
}

}  // namespace

const Win32Key& Win32KeyOf(TKey key) {
    return kKeys[static_cast<std::size_t>(key)];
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

namespace {

// What every window of the widgetset does as it goes: it leaves its handle, and so stops
// answering a reader.
void Forget(HWND window, WidgetHandle* handle) {
    DetachHandle(window);
    handle->Window = nullptr;
}

}  // namespace

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WidgetHandle* handle = HandleOf(window);
    if (handle && message == WM_NCDESTROY) Forget(window, handle);
    if (!handle || handle->Destroying) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_GETOBJECT:
            if (LRESULT result = AnswerAccessible(window, wParam, lParam)) return result;
            break;
        case WM_SIZE:
            if (Reporting(handle)) FormOf(handle).WidgetResized();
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
            // The form puts the focus; the default would put it on the frame.
            if (LOWORD(wParam) == WA_INACTIVE) {
                FormOf(handle).WidgetDeactivated();
                return 0;
            }
            if (HIWORD(wParam)) return 0;  // minimised
            FormOf(handle).WidgetActivated();
            // Without a control to take it, the keyboard stays with the window.
            if (!GetFocus() || !IsChild(window, GetFocus())) ::SetFocus(window);
            return 0;
        case WM_CLOSE: FormOf(handle).WidgetCloseRequested(); return 0;
        case WM_COMMAND: OnCommand(wParam, lParam); return 0;
        // The list boxes draw their items (ListBox_win32).
        case WM_MEASUREITEM:
        case WM_DRAWITEM:
            if (ListOwnerDraw(handle->Dpi, message, lParam)) return TRUE;
            break;
        case WM_DPICHANGED: {
            handle->Dpi = HIWORD(wParam);
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            Rescale(*handle->Control);
            SetWindowPos(window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WidgetHandle* handle = HandleOf(window);
    if (!handle) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_GETOBJECT:
            if (LRESULT result = AnswerAccessible(window, wParam, lParam)) return result;
            break;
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
        case WM_MEASUREITEM:
        case WM_DRAWITEM:
            if (ListOwnerDraw(FormDpi(handle), message, lParam)) return TRUE;
            break;
        case WM_NCDESTROY: Forget(window, handle); break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The system's own controls, with what the component layer needs on top: their kind's part
// first (Win32Kind::Message), then a reader's questions.
LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WidgetHandle* handle = HandleOf(window);
    WNDPROC base = handle->BaseProc;
    if (auto own = Win32KindOf(handle->Control->Kind()).Message) {
        LRESULT result = 0;
        if (own(handle, message, wParam, lParam, result)) return result;
    }
    switch (message) {
        case WM_GETOBJECT:
            if (LRESULT result = AnswerAccessible(window, wParam, lParam)) return result;
            break;
        case WM_NCDESTROY:
            // Whatever comes after goes to the control's own procedure.
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
            Forget(window, handle);
            break;
        default: break;
    }
    return CallWindowProcW(base, window, message, wParam, lParam);
}

// A key pressed at target, for the component layer first; true when it used the key and the
// window must not see it.
bool ComponentKey(HWND target, TKey key, bool repeated) {
    WidgetHandle* form = FormHandleOf(target);
    if (!Reporting(form)) return false;
    TWinControl* control = ControlOfWindow(target, form->Window);
    return FormOf(form).WidgetKeyDown(control, key, repeated);
}

namespace {

// Alt and a letter or digit, for the form: no dialog manager runs to take it. Taken, as a
// dialog manager takes it, as the character the key makes: the key itself goes on to the
// window, which so knows that Alt was not pressed alone and opens no menu when Alt is let go.
bool AltKey(const MSG& message) {
    if (message.message != WM_SYSCHAR) return false;
    WPARAM typed = message.wParam;
    if (!((typed >= 'A' && typed <= 'Z') || (typed >= 'a' && typed <= 'z') ||
          (typed >= '0' && typed <= '9')))
        return false;
    WidgetHandle* form = FormHandleOf(message.hwnd);
    if (!Reporting(form)) return false;
    return FormOf(form).WidgetAltKey(static_cast<char>(typed));
}

bool PreTranslate(const MSG& message) {
    if (AltKey(message)) return true;
    if (message.message != WM_KEYDOWN) return false;
    WidgetHandle* form = FormHandleOf(message.hwnd);
    if (!form) return false;
    std::optional<TKey> key = KeyOf(message.wParam, message.lParam);
    // Bit 30: the key was down already, this is one of its repeats.
    return key && ComponentKey(message.hwnd, *key, (message.lParam & (1 << 30)) != 0);
}

}  // namespace

void Handle(MSG& message) {
    if (PreTranslate(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace vorsilan::win32
