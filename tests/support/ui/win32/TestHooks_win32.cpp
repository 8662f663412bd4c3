// The user's input as the Win32 widgetset gets it from the system: the messages Windows sends or
// posts for it, to the window they are meant for.
#include <windows.h>

#include "platform/TextUtil.h"
#include "platform/Utf16_win32.h"
#include "support/ui/TestHooks.h"
#include "ui/win32/WidgetHandle_win32.h"
#include "ui/win32/Widgetset_win32.h"

namespace vorsilan {

using namespace win32;

namespace {

// Where a click lands: the window's middle, as a user clicks a button or a box.
POINT ClientCentre(HWND window) {
    RECT area;
    GetClientRect(window, &area);
    return {area.right / 2, area.bottom / 2};
}

}  // namespace

void SimulateClick(TControl& control) {
    HWND window = MadeWindow(control.Handle());
    if (!window || !IsWindowEnabled(window) || !IsWindowVisible(window)) return;
    POINT point = ClientCentre(window);
    LPARAM at = MAKELPARAM(point.x, point.y);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    if (IsWindow(window)) SendMessageW(window, WM_LBUTTONUP, 0, at);
}

void SimulateKey(TForm& form, TKey key, bool held) {
    HWND target = KeyTarget(form.Handle());
    if (ComponentKey(target, key, held)) return;
    // The widgetset's own table of keys, which it reads the user's keys by.
    const Win32Key& row = Win32KeyOf(key);
    UINT code = row.Code;
    UINT scan = MapVirtualKeyW(code, MAPVK_VK_TO_VSC);
    LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
    if (row.Flag == Win32Key::TFlag::Extended) down |= 1 << 24;
    if (held) down |= 1 << 30;
    SendMessageW(target, WM_KEYDOWN, code, down);
    if (row.Typed && IsWindow(target)) SendMessageW(target, WM_CHAR, row.Typed, down);
    if (IsWindow(target))
        SendMessageW(target, WM_KEYUP, code, down | (1u << 30) | (static_cast<LPARAM>(1u) << 31));
}

void SimulateAltKey(TForm& form, char letter) {
    HWND target = KeyTarget(form.Handle());
    auto code = static_cast<WPARAM>(AsciiUpper(letter));
    // Through the loop's own handling, as the system posts them: bit 29 is Alt held. The key
    // becomes the character it makes, posted to the window, and that is handled here too.
    MSG down{target, WM_SYSKEYDOWN, code, 0x20000001, 0, {}};
    win32::Handle(down);
    MSG typed;
    while (PeekMessageW(&typed, target, WM_SYSCHAR, WM_SYSCHAR, PM_REMOVE)) win32::Handle(typed);
    MSG up{target, WM_SYSKEYUP, code, static_cast<LPARAM>(0xE0000001u), 0, {}};
    if (IsWindow(target)) win32::Handle(up);
}

void SimulateTyping(TForm& form, const std::string& text) {
    HWND target = KeyTarget(form.Handle());
    if (target != GetFocus()) return;  // typing goes nowhere while the form has not the keyboard
    for (wchar_t unit : Wide(text)) SendMessageW(target, WM_CHAR, unit, 1);
}

void SimulateCloseBox(TForm& form) {
    SendMessageW(form.Handle()->Window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void SimulateDoubleClick(TListBox& list, int index) {
    HWND window = MadeWindow(list.Handle());
    if (!window || !IsWindowEnabled(window) || !IsWindowVisible(window)) return;
    SendMessageW(window, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    RECT item{};
    if (SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item)) == LB_ERR)
        return;
    LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
    SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    if (IsWindow(window)) SendMessageW(window, WM_LBUTTONUP, 0, at);
}

void SimulateSelect(TComboBox& box, int index) {
    if (!box.IsEnabled()) return;
    HWND window = MadeWindow(box.Handle());
    if (!window || !IsWindowEnabled(window) || !IsWindowVisible(window)) return;
    SendOwn(box.Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), CBN_SELENDOK),
                 reinterpret_cast<LPARAM>(window));
}

}  // namespace vorsilan
