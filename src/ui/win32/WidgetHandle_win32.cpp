#include "WidgetHandle_win32.h"

#include "Widgetset_win32.h"

namespace vorsilan::win32 {

void AttachHandle(HWND window, WidgetHandle* handle) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(handle));
}

void DetachHandle(HWND window) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

WidgetHandle* HandleOf(HWND window) {
    if (!window) return nullptr;
    auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    if (proc != FormProc && proc != PanelProc && proc != ControlProc) return nullptr;
    return reinterpret_cast<WidgetHandle*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

WidgetHandle* FormHandleOf(HWND window) {
    WidgetHandle* handle = HandleOf(window ? GetAncestor(window, GA_ROOT) : nullptr);
    return handle && handle->Control->Kind() == TControlKind::Form ? handle : nullptr;
}

}  // namespace vorsilan::win32
