// The window of a form: its frame around the client area, its resolution and its activation.
#include <windows.h>

#include "Widgetset_win32.h"
#include "ui/Form.h"
#include "ui/Widgetset.h"

namespace vorsilan::win32 {

// Works out a form's frame, moves it, rescales what is on it and says which of its windows holds
// the keyboard. Form sizes are kept in logical pixels and converted through the form's Dpi, while
// FrameForClient takes device pixels and leaves the scaling to its caller. FocusedControl and
// ClearFocus build on KeyTarget, whose answer of the form's own window means that no control has
// the focus.
HWND KeyTarget(const WidgetHandle* form) {
    HWND focus = GetFocus();
    // IsChild is false for the form's window itself, hence the separate comparison. A focus
    // outside the form, or none in this thread, falls back to the form's window.
    return focus && (focus == form->Window || IsChild(form->Window, focus)) ? focus : form->Window;
}

// The cast is unchecked, so the handle must be a form's, not a child control's.
TForm& FormOf(WidgetHandle* form) {
    return *static_cast<TForm*>(form->Control);
}

RECT FrameForClient(HWND window, int width, int height, UINT dpi) {
    RECT frame{0, 0, width, height};
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    // Looked up once at run time: a direct import would keep the program from loading where user32
    // lacks the function. The fallback knows no dpi of its own.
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
    // The form has no parent and is passed over here, but the loop below still reaches its
    // children.
    if (control.Parent() && handle->Window) {
        PlaceChild(handle);
        SendMessageW(handle->Window, WM_SETFONT,
                     reinterpret_cast<WPARAM>(FontFor(handle->Font, FormDpi(handle))), TRUE);
        FinishWindow(handle);
        control.WidgetFontChanged();
    }
    if (auto* container = dynamic_cast<TWinControl*>(&control))
        for (TControl* child : container->Controls()) Rescale(*child);
}

}  // namespace vorsilan::win32

namespace vorsilan::widgetset {

using namespace vorsilan::win32;

TRect FrameBounds(const WidgetHandle* form) {
    RECT frame;
    GetWindowRect(form->Window, &frame);
    // Width and height are converted from the device size, not from rounded edges: at 144 dpi,
    // edges 1 and 302 give a width of 301, logical 201, where the rounded edges 1 and 201 would
    // give 200.
    UINT dpi = form->Dpi;
    return {Unscale(frame.left, dpi), Unscale(frame.top, dpi),
            Unscale(frame.right - frame.left, dpi), Unscale(frame.bottom - frame.top, dpi)};
}

void MoveFrameTo(WidgetHandle* form, TPoint topLeft) {
    int left = Scale(topLeft.X, form->Dpi), top = Scale(topLeft.Y, form->Dpi);
    RECT frame;
    // The frame centred again where it is already moves nothing.
    if (GetWindowRect(form->Window, &frame) && frame.left == left && frame.top == top) return;
    SetWindowPos(form->Window, nullptr, left, top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetMinimumClientSize(WidgetHandle* form, int width, int height) {
    form->MinClientWidth = width;
    form->MinClientHeight = height;
}

bool IsActive(const WidgetHandle* form) {
    // Without the first test a form with no window would count as active whenever GetActiveWindow
    // returns null.
    return form->Window && GetActiveWindow() == form->Window;
}

void Activate(WidgetHandle* form) {
    // The system may refuse the foreground to a background program; SetActiveWindow still makes
    // the form the active window of its own thread.
    SetForegroundWindow(form->Window);
    SetActiveWindow(form->Window);
}

TWinControl* FocusedControl(const WidgetHandle* form) {
    HWND focus = KeyTarget(form);
    return focus == form->Window ? nullptr : ControlOfWindow(focus, form->Window);
}

void ClearFocus(WidgetHandle* form) {
    // The keyboard stays with the window, so that the next Tab reaches the form.
    if (FocusedControl(form)) ::SetFocus(form->Window);
}

}  // namespace vorsilan::widgetset
