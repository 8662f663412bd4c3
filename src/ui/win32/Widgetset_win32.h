#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "WidgetHandle_win32.h"
#include "platform/Utf16_win32.h"

// What the Win32 widgetset's files share: the window classes, text conversion, resolution and
// fonts, and the window procedures the loop and the controls hand messages to.
namespace vorsilan::win32 {

inline constexpr wchar_t kFormClass[] = L"VorsilanForm";
inline constexpr wchar_t kPanelClass[] = L"VorsilanPanel";

HINSTANCE Instance();
// Registers the form's and the panel's window classes, and the loop's own (Application_win32).
void RegisterClasses();

// UTF-8, the component layer's text, to the UTF-16 of the W calls, and back.
using vorsilan::Utf8;
using vorsilan::Wide;

// The resolution the window is shown at: its monitor's under per-monitor awareness, the
// system's otherwise.
UINT DpiOf(HWND window);
// The primary monitor's resolution, which screen coordinates are given in.
UINT PrimaryDpi();
// Logical pixels at 96 dots per inch to device pixels at dpi, and back (rounded).
inline int Scale(int logical, UINT dpi) {
    return MulDiv(logical, static_cast<int>(dpi), 96);
}

inline int Unscale(int device, UINT dpi) {
    return MulDiv(device, 96, static_cast<int>(dpi));
}

// The dialog's font, at dpi: the face asked for, at its point size.
HFONT FontFor(const TFont& font, UINT dpi);

// Makes the child windows of a form not made yet, each at its bounds with its text, font and
// state (Control_win32).
void MakeChildWindows(WidgetHandle* form);
// The form a form's handle stands for; the resolution a control's form is drawn at.
TForm& FormOf(WidgetHandle* form);
// Where the user's keys go: the window in the form that has the focus, or the form's window
// when none has it (Form_win32).
HWND KeyTarget(const WidgetHandle* form);
UINT FormDpi(const WidgetHandle* handle);
// The frame rectangle around a client area of that size, for window's styles (Form_win32).
RECT FrameForClient(HWND window, int width, int height, UINT dpi);
// Everything on the form again at the form's resolution now: places, fonts, glyphs.
void Rescale(TControl& control);
// Puts a child window at its logical bounds, scaled (Control_win32).
void PlaceChild(WidgetHandle* handle);
// Gives a bitmap button the image list of its glyph at its form's resolution (BitBtn_win32).
void ApplyGlyph(WidgetHandle* handle);

// Sends the window a message that sets its state, under the program's own mark (TOwnChange): the
// window does not report it as a change from outside (ControlProc).
LRESULT SendOwn(WidgetHandle* handle, UINT message, WPARAM wParam, LPARAM lParam);

// The handle's window, made now (with the rest of its form's) if it is not yet: for what has
// to be done on the window itself (Control_win32).
HWND MadeWindow(WidgetHandle* handle);

// The list boxes and the drop-down box (ListBox_win32, ComboBox_win32): the drawing of a list's
// items (WM_MEASUREITEM and WM_DRAWITEM, sent to its parent window drawn at dpi), false for any
// other control's.
bool ListOwnerDraw(UINT dpi, UINT message, LPARAM lParam);
// The height of a drop-down box's open list, logical: the box's window is made that much
// taller, which the box keeps as its list's height.
inline constexpr int kDropDownListHeight = 180;

// Gives a window, once made and again at a new resolution, what its place, text and font do not
// give it: the check the handle holds, and what its kind's row finishes it with (Control_win32).
void FinishWindow(WidgetHandle* handle);

// What the rows of the kinds (ControlKind_win32) name from the files of the parts they serve:
// each kind's state, what its window is given once made, and its part of ControlProc.
std::string WindowTextOf(const WidgetHandle* edit);  // Control_win32
void SetWindowTextOf(WidgetHandle* edit, const std::string& text);
bool ButtonChecked(const WidgetHandle* button);
void SetButtonChecked(WidgetHandle* button, bool checked);
int ListRow(const WidgetHandle* list);  // ListBox_win32
void SetListRow(WidgetHandle* list, int index);
int ComboRow(const WidgetHandle* box);  // ComboBox_win32
void SetComboRow(WidgetHandle* box, int index);
// The box took its list's height from the window it was made as, and keeps it through the
// font; it keeps it when the component layer places it (WM_WINDOWPOSCHANGING, WM_SIZE), and
// reports another program's CB_SETCURSEL.
void KeepComboListHeight(WidgetHandle* box);
bool ComboBoxMessage(WidgetHandle* box, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT& result);

// The window procedures (Events_win32): the form's and the panel's classes, and the one every
// system control of a form is given instead of its own, which it hands on to (the handle's
// BaseProc). Each answers a screen reader itself (AnswerAccessible).
LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A notification a control's window sends its parent (WM_COMMAND), to that control, as its kind's
// row reports it (Win32Kind::Command); a group box passes its buttons' on.
void OnCommand(WPARAM wParam, LPARAM lParam);
// The control a window stands for, walking up to it from a window inside it; null for the form.
TWinControl* ControlOfWindow(HWND window, HWND formWindow);
// A key pressed at target (repeated: held down), for the component layer first; true when it
// used the key and the window must not see it.
bool ComponentKey(HWND target, TKey key, bool repeated);
// One message of the loop: the component layer's keys first, then the window's.
void Handle(MSG& message);

// A key the component layer knows by name, as Windows sends it: its virtual-key code, the flag
// that tells it from the other key of that code (Shift held for Shift+Tab, the extended-key flag
// for the keypad's Enter; None for the key of that code without it), and the character it types
// that a window is sent (0 for none). One table (Events_win32) serves both ways: the user's keys
// read into TKey, and the keys a test presses.
struct Win32Key {
    enum class TFlag { None, Shift, Extended };
    TKey Key;
    UINT Code;
    TFlag Flag;
    wchar_t Typed;
};
const Win32Key& Win32KeyOf(TKey key);

}  // namespace vorsilan::win32
