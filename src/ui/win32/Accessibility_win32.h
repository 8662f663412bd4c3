#pragma once

#include <windows.h>

// What a screen reader hears of the widgetset's windows, over MSAA (which UI Automation serves as
// well): each window's procedure answers WM_GETOBJECT with an accessible object of its own, which
// finds the window's control through its handle and answers from the control: the name and
// description, the role of its kind, its states (unavailable, checked, default), its value, its
// default action (and takes it) and a reader's selection of an item. Everything else (the place on
// the screen, the items of a list, navigation) comes from the system's standard object. On Windows
// oleacc's property services could set the texts instead, but Wine's do nothing.
namespace vorsilan::win32 {

// The answer to WM_GETOBJECT, or 0 where the standard object is to answer.
LRESULT AnswerAccessible(HWND window, WPARAM wParam, LPARAM lParam);
// Tells a reader that follows the window that its control's name and description changed.
void AccessibleTextsChanged(HWND window);

}  // namespace vorsilan::win32
