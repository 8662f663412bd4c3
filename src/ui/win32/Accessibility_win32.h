#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// What a screen reader hears of a window, over MSAA (which UI Automation serves as well): the
// window answers WM_GETOBJECT with an accessible object of its own. It gives the name and
// description set here, the role of its kind of control and its states (disabled, checked,
// default, read-only); everything else, and the name where none is set (the window text), comes
// from the system's standard object. On Windows oleacc's property services could set the texts
// instead, but Wine's do nothing.
namespace vorsilan::win32 {

// Makes window answer for itself until it is destroyed. role is what its client area reads as
// (a ROLE_SYSTEM_... value); 0 takes it from the window's class: button, edit, static, list
// box, combo box, or the standard object's.
void MakeAccessible(HWND window, LONG role = 0);
// The same for a window whose own procedure answers WM_GETOBJECT by AnswerAccessible and calls
// ForgetAccessible on WM_NCDESTROY (the widgetset's windows): without a subclass, whose data
// comctl32 keeps in a window property looked up for every message.
void MakeAccessibleByProcedure(HWND window, LONG role, std::wstring_view name,
                               std::wstring_view description);
// The answer to WM_GETOBJECT, or 0 where the standard object is to answer.
LRESULT AnswerAccessible(HWND window, WPARAM wParam, LPARAM lParam);
void ForgetAccessible(HWND window);
// An empty name leaves the standard one; nothing happens for a window not made accessible.
void SetAccessibleText(HWND window, std::wstring_view name, std::wstring_view description);
// The role a window made accessible reads as from now on (a form shown as a dialog).
void SetAccessibleRole(HWND window, LONG role);
// A caption as a reader hears it: without the '&' that marks its mnemonic.
std::wstring WithoutMnemonic(std::wstring_view caption);

}  // namespace vorsilan::win32
