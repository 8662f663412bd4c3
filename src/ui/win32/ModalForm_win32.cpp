// A form shown as a modal dialog.
#include <windows.h>

#include "Widgetset_win32.h"
#include "ui/Widgetset.h"

namespace vorsilan::widgetset {

void BeginModal(WidgetHandle* form, WidgetHandle* owner) {
    HWND window = form->Window;
    // A fixed dialog frame, owned by the owner: it stays above it and shares its task bar entry.
    auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    style = (style & ~WS_OVERLAPPEDWINDOW) | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(style));
    auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    SetWindowLongPtrW(window, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle | WS_EX_DLGMODALFRAME));
    if (owner)
        SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner->Window));
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (owner) EnableWindow(owner->Window, FALSE);
}

void EndModal(WidgetHandle* form, WidgetHandle* owner) {
    // The owner takes the activation back before the dialog goes, so no other program gets it.
    if (owner) {
        EnableWindow(owner->Window, TRUE);
        SetActiveWindow(owner->Window);
    }
    ShowWindow(form->Window, SW_HIDE);
}

}  // namespace vorsilan::widgetset
