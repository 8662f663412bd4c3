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
    if (!handle || handle->Destroying || !handle->Reporting) return;
    if (auto command = Win32KindOf(handle->Control->Kind()).Command)
        command(handle, HIWORD(wParam));
}

namespace {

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
        case VK_UP: return TKey::Up;
        case VK_DOWN: return TKey::Down;
        case VK_HOME: return TKey::Home;
        case VK_END: return TKey::End;
        case VK_BACK: return TKey::Backspace;
        default: return std::nullopt;
    }
}

}  // namespace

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
    if (!form || form->Destroying || !form->Reporting) return false;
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
    if (!form || form->Destroying || !form->Reporting) return false;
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
