#pragma once

#include <windows.h>

#include "WidgetHandle_win32.h"

// The Win32 widgetset's row for each kind of control: the window it is made as, and the
// notifications of that window that become the control's events.
namespace vorsilan::win32 {

struct Win32Kind {
    TControlKind Kind;
    const wchar_t* Class;  // the window class
    DWORD Style;
    DWORD ExStyle;
    // Reports a notification of the control's window (WM_COMMAND's code) to the control; null
    // for a kind whose window sends none that the control needs.
    void (*Command)(WidgetHandle* handle, WORD code);
};

const Win32Kind& Win32KindOf(TControlKind kind);

}  // namespace vorsilan::win32
