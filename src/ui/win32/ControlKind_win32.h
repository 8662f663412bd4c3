#pragma once

#include <windows.h>
// After windows.h, which it needs: the roles the rows name.
#include <oleacc.h>

#include <string>

#include "WidgetHandle_win32.h"

// The Win32 widgetset's row for each kind of control: the window it is made as (class and styles),
// the role a reader hears it as, and what the kind has beyond that: its default action for a
// reader, the height of a drop-down box's open list, what the window is given once made, the
// notifications and messages of that window that become the control's events, its state, and how
// a list draws its items. A row states only what its kind has; one without its window class,
// style or role does not compile.
namespace vorsilan::win32 {

struct Win32Kind {
    TControlKind Kind;
    Required<const wchar_t*> Class;  // the window class
    Required<DWORD> Style;           // never one that checks itself: the component layer does
    DWORD ExStyle = 0;
    // The role a reader hears it as (MSAA's ROLE_SYSTEM_...).
    Required<LONG> Role;
    // The default action a reader may take, as Windows' own objects name it: given exactly for
    // the kinds whose component row says a reader's action clicks them (checked beside the
    // table). DefaultActionChecked names it while the control is checked, where that differs (a
    // check box's "Uncheck").
    const wchar_t* DefaultAction = nullptr;
    const wchar_t* DefaultActionChecked = nullptr;
    // How much taller than its bounds the window is made, in logical pixels: a drop-down box's
    // open list, whose height the box keeps from that.
    int ListHeight = 0;
    // What the window is given once it is made, and again at a new resolution, beyond its
    // place, text, font and state (a bitmap button's glyph); null for nothing.
    void (*Finish)(WidgetHandle* handle) = nullptr;
    // Reports a notification of the control's window (WM_COMMAND's code) to the control; null
    // for a kind whose window sends none that the control needs.
    void (*Command)(WidgetHandle* handle, WORD code) = nullptr;
    // The kind's part of ControlProc, before the system control's own procedure: true when it
    // answered the message, with result; null for none.
    bool (*Message)(WidgetHandle* handle, UINT message, WPARAM wParam, LPARAM lParam,
                    LRESULT& result) = nullptr;
    // The state of the kinds that have it, as the window shows it (as the handle holds it until
    // the window is made, which is then given the held check), read and set; empty where a kind
    // has none (the seam then raises std::logic_error).
    TKindState<bool(const WidgetHandle*), void(WidgetHandle*, bool)> Check = {};
    TKindState<std::string(const WidgetHandle*), void(WidgetHandle*, const std::string&)> Text = {};
    TKindState<int(const WidgetHandle*), void(WidgetHandle*, int)> ItemIndex = {};
    // Where a list draws an item's picture and text: the left margin, and the indentation for
    // each level of the item, in logical pixels.
    int ItemLeft = 0;
    int ItemIndent = 0;
};

const Win32Kind& Win32KindOf(TControlKind kind);

}  // namespace vorsilan::win32
