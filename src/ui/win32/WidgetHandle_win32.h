#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>

#include "ui/Control.h"
#include "ui/FormDescription.h"

// What the Win32 widgetset keeps for one control's window. Geometry is held in logical pixels
// (96 dots per inch) and put on the screen scaled to the form's resolution. A form's child
// windows are made only when the form is first shown, or a window is needed before: until then
// the handle holds what the window is to be made with.
struct vorsilan::WidgetHandle {
    TControl* Control = nullptr;
    HWND Window = nullptr;
    TRect Bounds;  // relative to the parent, logical; a form's is its client area on the screen
    TFont Font;
    std::string Text;  // caption, or an edit's text until its window is made
    bool Enabled = true;
    bool Visible = true;
    bool Checked = false;  // radio buttons, until the window is made
    TBevelCut Bevel = TBevelCut::bvNone;
    std::string Glyph;
    HIMAGELIST Glyphs = nullptr;
    // A system control's own window procedure, which ControlProc hands on to.
    WNDPROC BaseProc = nullptr;
    bool Destroying = false;
    // Forms: the resolution they are drawn at and the smallest client size.
    UINT Dpi = 96;
    int MinClientWidth = 0;
    int MinClientHeight = 0;
    // Forms: the child windows are made.
    bool ChildrenMade = false;
    // Radio buttons: taking the focus, which the system reports as a click.
    bool TakingFocus = false;
    // Speed buttons: pressed by the left mouse button, which is still down.
    bool Pressed = false;
    // Drop-down boxes: made with their font, their open list's height kept from now on.
    bool KeepsListHeight = false;
};

namespace vorsilan::win32 {

// Ties a window to its widget, and unties it when the window goes. Looked up for every message,
// the tie is kept in the process, not in a window property: a round trip to Wine's server each.
void AttachHandle(HWND window, WidgetHandle* handle);
void DetachHandle(HWND window);
// The widget a window belongs to, or null (for windows not the widgetset's).
WidgetHandle* HandleOf(HWND window);
// The form whose window is, or holds, window; null for other windows.
WidgetHandle* FormHandleOf(HWND window);
// Whether what the window reports now is a change from outside, for its control: not while the
// program changes it itself (TOwnChange: while the window is made, or its state set), nor once
// its destruction has begun.
bool Reporting(const WidgetHandle* handle);

}  // namespace vorsilan::win32
