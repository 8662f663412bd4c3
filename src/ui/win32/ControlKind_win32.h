#pragma once

#include <windows.h>

#include <string>

#include "WidgetHandle_win32.h"

// The Win32 widgetset's row for each kind of control: the window it is made as (class, styles, the
// height of a drop-down box's open list) and what it is given once made, the notifications and
// messages of that window that become the control's events, its state, how a list draws its items
// and where a test clicks it. Every member is Required: a row that leaves one out does not compile.
namespace vorsilan::win32 {

struct Win32Kind {
    Required<TControlKind> Kind;
    Required<const wchar_t*> Class;  // the window class
    Required<DWORD> Style;           // never one that checks itself: the component layer does
    Required<DWORD> ExStyle;
    // How much taller than its bounds the window is made, in logical pixels: a drop-down box's
    // open list, whose height the box keeps from that.
    Required<int> ListHeight;
    // What the window is given once it is made, and again at a new resolution, beyond its
    // place, text and font (a radio button's check, a bitmap button's glyph); null for nothing.
    Required<void (*)(WidgetHandle* handle)> Dress;
    // Reports a notification of the control's window (WM_COMMAND's code) to the control; null
    // for a kind whose window sends none that the control needs.
    Required<void (*)(WidgetHandle* handle, WORD code)> Command;
    // The kind's part of ControlProc, before the system control's own procedure: true when it
    // answered the message, with result; null for none.
    Required<bool (*)(WidgetHandle* handle, UINT message, WPARAM wParam, LPARAM lParam,
                      LRESULT& result)>
        Message;
    // The state of the kinds that have it, as the window shows it (as the handle holds it until
    // the window is made); null where a kind has none (the seam then raises std::logic_error).
    Required<bool (*)(const WidgetHandle* handle)> Checked;
    Required<void (*)(WidgetHandle* handle, bool checked)> SetChecked;
    Required<std::string (*)(const WidgetHandle* handle)> Text;
    Required<void (*)(WidgetHandle* handle, const std::string& text)> SetText;
    Required<int (*)(const WidgetHandle* handle)> ItemIndex;
    Required<void (*)(WidgetHandle* handle, int index)> SetItemIndex;
    // Where a list draws an item's picture and text: the left margin, and the indentation for
    // each level of the item, in logical pixels (0 for a kind that is no list).
    Required<int> ItemLeft;
    Required<int> ItemIndent;
    // The point in the window's client area where a test's click lands, as the user clicks it.
    Required<POINT (*)(HWND window)> ClickPoint;
};

const Win32Kind& Win32KindOf(TControlKind kind);

}  // namespace vorsilan::win32
