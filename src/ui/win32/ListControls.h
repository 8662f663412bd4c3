#pragma once

#include <windows.h>

#include "ui/Control.h"

// What the Win32 widgetset's common code asks of the list boxes and the drop-down box
// (ListBox_win32.cpp, ComboBox_win32.cpp): their window class and style, their notifications,
// and the drawing of a list's items.
namespace vorsilan::win32 {

// The system class, style and extended style of a list box or drop-down box window.
void ListWindowClass(TControlKind kind, const wchar_t*& windowClass, DWORD& style, DWORD& exStyle);
// A notification (WM_COMMAND's code) from a list box or drop-down box.
void ListCommand(WidgetHandle* handle, WORD code);
// WM_MEASUREITEM and WM_DRAWITEM of a list box, sent to its parent window drawn at dpi; false
// for any other control's.
bool ListOwnerDraw(UINT dpi, UINT message, LPARAM lParam);

}  // namespace vorsilan::win32
