#include "WidgetHandle_win32.h"

namespace vorsilan::win32 {

namespace {

const wchar_t kHandleProperty[] = L"Vorsilan.WidgetHandle";

}  // namespace

void AttachHandle(HWND window, WidgetHandle* handle) {
    SetPropW(window, kHandleProperty, handle);
}

void DetachHandle(HWND window) {
    RemovePropW(window, kHandleProperty);
}

WidgetHandle* HandleOf(HWND window) {
    return window ? static_cast<WidgetHandle*>(GetPropW(window, kHandleProperty)) : nullptr;
}

WidgetHandle* FormHandleOf(HWND window) {
    WidgetHandle* handle = HandleOf(window ? GetAncestor(window, GA_ROOT) : nullptr);
    return handle && handle->Control->Kind() == TControlKind::Form ? handle : nullptr;
}

}  // namespace vorsilan::win32
