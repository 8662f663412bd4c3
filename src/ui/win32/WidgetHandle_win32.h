#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <string_view>

#include "ui/Control.h"
#include "ui/FormDescription.h"

// What the Win32 widgetset keeps for one control's window. Geometry is held in logical pixels
// (96 dots per inch) and put on the screen scaled to the form's resolution.
struct vorsilan::WidgetHandle {
    TControl* Control = nullptr;
    HWND Window = nullptr;
    TRect Bounds;  // relative to the parent, logical; a form's is its client area on the screen
    TFont Font;
    TBevelCut Bevel = TBevelCut::bvNone;
    std::string Glyph;
    HIMAGELIST Glyphs = nullptr;
    bool Destroying = false;
    // Forms: the resolution they are drawn at, the smallest client size, and the control that
    // had the focus when the window was last deactivated.
    UINT Dpi = 96;
    int MinClientWidth = 0;
    int MinClientHeight = 0;
    HWND LastFocus = nullptr;
    bool Activated = false;
    // Set once the widget reports to its control: a window reports nothing while it is made.
    bool Reporting = false;
    // Radio buttons: taking the focus, which the system reports as a click.
    bool TakingFocus = false;
    // Speed buttons: pressed by the left mouse button, which is still down.
    bool Pressed = false;
};

namespace vorsilan::win32 {

// UTF-8, the component layer's text, to the UTF-16 of the W calls, and back.
std::wstring Wide(std::string_view text);
std::string Utf8(std::wstring_view text);

// Ties a window to its widget, and unties it when the window goes.
void AttachHandle(HWND window, WidgetHandle* handle);
void DetachHandle(HWND window);
// The widget a window belongs to, or null.
WidgetHandle* HandleOf(HWND window);
// The form whose window is, or holds, window; null for other windows.
WidgetHandle* FormHandleOf(HWND window);

// The resolution the window is shown at: its monitor's under per-monitor awareness, the
// system's otherwise.
UINT DpiOf(HWND window);
// The primary monitor's resolution, which screen coordinates are given in.
UINT PrimaryDpi();
// Logical pixels at 96 dots per inch to device pixels at dpi, and back (rounded).
int Scale(int logical, UINT dpi);
int Unscale(int device, UINT dpi);

// The dialog's font, at dpi: the face asked for, at its point size.
HFONT FontFor(const TFont& font, UINT dpi);

}  // namespace vorsilan::win32
