// The Win32 widgetset: every control is a window of its own, made with the Win32 API (user32,
// gdi32, comctl32). No dialog manager runs: the component layer sees every key first, so Enter
// and Escape press no default or cancel button, and the keyboard order is the form's own.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <oleacc.h>

#include <map>
#include <tuple>

#include "Accessibility_win32.h"
#include "Widgetset_win32.h"
#include "ui/Form.h"
#include "ui/Widgetset.h"

namespace vorsilan::win32 {

UINT FormDpi(const WidgetHandle* handle) {
    TForm* form = handle->Control->Form();
    if (form && form->Handle()) return form->Handle()->Dpi;
    return handle->Dpi;
}

void PlaceChild(WidgetHandle* handle) {
    UINT dpi = FormDpi(handle);
    const TRect& b = handle->Bounds;
    int left = Scale(b.Left, dpi), top = Scale(b.Top, dpi);
    SetWindowPos(handle->Window, nullptr, left, top, Scale(b.Right(), dpi) - left,
                 Scale(b.Bottom(), dpi) - top, SWP_NOZORDER | SWP_NOACTIVATE);
}

HFONT FontFor(const TFont& font, UINT dpi) {
    // A handful of fonts over the whole run; they live as long as the process.
    static std::map<std::tuple<std::string, int, UINT>, HFONT> fonts;
    int points = font.Size > 0 ? font.Size : 8;
    auto key = std::make_tuple(font.Name, points, dpi);
    if (auto found = fonts.find(key); found != fonts.end()) return found->second;
    HFONT made = CreateFontW(-MulDiv(points, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE,
                             FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             Wide(font.Name.empty() ? "MS Sans Serif" : font.Name).c_str());
    fonts.emplace(key, made);
    return made;
}

}  // namespace vorsilan::win32

namespace vorsilan::widgetset {

using namespace vorsilan::win32;

WidgetHandle* CreateHandle(TControl& control) {
    auto* handle = new WidgetHandle;
    handle->Control = &control;
    TWinControl* parent = control.Parent();
    HWND parentWindow = parent && parent->Handle() ? parent->Handle()->Window : nullptr;
    const wchar_t* windowClass = L"BUTTON";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, exStyle = 0;
    switch (control.Kind()) {
        case TControlKind::Form:
            windowClass = kFormClass;
            style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
            exStyle = WS_EX_CONTROLPARENT;
            break;
        case TControlKind::Panel:
            windowClass = kPanelClass;
            style |= WS_CLIPCHILDREN;
            exStyle = WS_EX_CONTROLPARENT;
            break;
        case TControlKind::Label:
            windowClass = L"STATIC";
            style |= SS_LEFT;
            break;
        case TControlKind::Edit:
            windowClass = L"EDIT";
            style |= WS_TABSTOP | ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case TControlKind::SpeedButton: style |= BS_PUSHBUTTON; break;
        case TControlKind::RadioGroup:
            style |= BS_GROUPBOX;
            exStyle = WS_EX_CONTROLPARENT;
            break;
        case TControlKind::GroupButton: style |= BS_RADIOBUTTON; break;
        case TControlKind::BitBtn: style |= BS_PUSHBUTTON | WS_TABSTOP; break;
    }
    if (control.Kind() == TControlKind::Form) {
        handle->Window =
            CreateWindowExW(exStyle, windowClass, L"", style, CW_USEDEFAULT, CW_USEDEFAULT, 320,
                            240, nullptr, nullptr, Instance(), nullptr);
        AttachHandle(handle->Window, handle);
        handle->Dpi = DpiOf(handle->Window);
        // Focus rectangles and mnemonics always show, not only once the keyboard is used.
        SendMessageW(handle->Window, WM_CHANGEUISTATE,
                     MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    } else {
        handle->Window = CreateWindowExW(exStyle, windowClass, L"", style, 0, 0, 0, 0, parentWindow,
                                         nullptr, Instance(), nullptr);
        AttachHandle(handle->Window, handle);
        if (control.Kind() != TControlKind::Panel)
            SetWindowSubclass(handle->Window, ControlProc, 1, reinterpret_cast<DWORD_PTR>(handle));
    }
    // A panel is a window class of its own, which no standard object knows.
    MakeAccessible(handle->Window, control.Kind() == TControlKind::Panel ? ROLE_SYSTEM_PANE : 0);
    handle->Reporting = true;
    return handle;
}

void DestroyHandle(WidgetHandle* handle) {
    handle->Destroying = true;
    if (handle->Window) DestroyWindow(handle->Window);
    if (handle->Glyphs) ImageList_Destroy(handle->Glyphs);
    delete handle;
}

void SetBounds(WidgetHandle* handle, const TRect& bounds) {
    handle->Bounds = bounds;
    if (handle->Control->Kind() != TControlKind::Form) {
        PlaceChild(handle);
        return;
    }
    UINT dpi = handle->Dpi;
    RECT frame =
        FrameForClient(handle->Window, Scale(bounds.Width, dpi), Scale(bounds.Height, dpi), dpi);
    SetWindowPos(handle->Window, nullptr, Scale(bounds.Left, dpi) + frame.left,
                 Scale(bounds.Top, dpi) + frame.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

TRect Bounds(const WidgetHandle* handle) {
    if (handle->Control->Kind() != TControlKind::Form || !handle->Window) return handle->Bounds;
    RECT client;
    GetClientRect(handle->Window, &client);
    POINT origin{0, 0};
    ClientToScreen(handle->Window, &origin);
    UINT dpi = handle->Dpi;
    return {Unscale(origin.x, dpi), Unscale(origin.y, dpi), Unscale(client.right, dpi),
            Unscale(client.bottom, dpi)};
}

void SetCaption(WidgetHandle* handle, const std::string& caption) {
    SetWindowTextW(handle->Window, Wide(caption).c_str());
}

void SetFont(WidgetHandle* handle, const TFont& font) {
    handle->Font = font;
    if (handle->Control->Kind() == TControlKind::Form) return;
    SendMessageW(handle->Window, WM_SETFONT,
                 reinterpret_cast<WPARAM>(FontFor(font, FormDpi(handle))), TRUE);
}

void SetEnabled(WidgetHandle* handle, bool enabled) {
    EnableWindow(handle->Window, enabled);
}

void SetVisible(WidgetHandle* handle, bool visible) {
    ShowWindow(handle->Window, visible ? SW_SHOW : SW_HIDE);
    if (visible && handle->Control->Kind() == TControlKind::Form) UpdateWindow(handle->Window);
}

bool IsShowing(const WidgetHandle* handle) {
    return handle->Window && IsWindowVisible(handle->Window);
}

void SetAccessibleText(WidgetHandle* handle, const std::string& name,
                       const std::string& description) {
    win32::SetAccessibleText(handle->Window, Wide(name), Wide(description));
}

TRect PreferredBounds(const WidgetHandle* handle) {
    UINT dpi = FormDpi(handle);
    int length = GetWindowTextLengthW(handle->Window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(handle->Window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    HDC dc = GetDC(handle->Window);
    HGDIOBJ old = SelectObject(dc, FontFor(handle->Font, dpi));
    RECT area{0, 0, 0, 0};
    DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &area, DT_CALCRECT | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(handle->Window, dc);
    auto up = [dpi](int device) {
        return (device * 96 + static_cast<int>(dpi) - 1) / static_cast<int>(dpi);
    };
    return {handle->Bounds.Left, handle->Bounds.Top, up(area.right), up(area.bottom)};
}

void SetFocus(WidgetHandle* handle) {
    ::SetFocus(handle->Window);
}

void SimulateClick(WidgetHandle* handle) {
    HWND window = handle->Window;
    if (!window || !IsWindowEnabled(window) || !IsWindowVisible(window)) return;
    RECT area;
    GetClientRect(window, &area);
    LPARAM at = MAKELPARAM(area.right / 2, area.bottom / 2);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    if (IsWindow(window)) SendMessageW(window, WM_LBUTTONUP, 0, at);
}

void SetBevel(WidgetHandle* panel, TBevelCut outer) {
    panel->Bevel = outer;
    InvalidateRect(panel->Window, nullptr, TRUE);
}

void SetFocusControl(WidgetHandle* /*label*/, WidgetHandle* /*control*/) {
    // The label is created just before its control, so assistive technology already reads it
    // as the control's name.
}

std::string EditText(const WidgetHandle* edit) {
    int length = GetWindowTextLengthW(edit->Window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    length = GetWindowTextW(edit->Window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return Utf8(text);
}

void SetEditText(WidgetHandle* edit, const std::string& text) {
    SetWindowTextW(edit->Window, Wide(text).c_str());
}

void SelectAll(WidgetHandle* edit) {
    SendMessageW(edit->Window, EM_SETSEL, 0, -1);
}

std::string SelectedText(const WidgetHandle* edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit->Window, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    std::wstring text = Wide(EditText(edit));
    if (start > end || end > text.size()) return {};
    return Utf8(std::wstring_view(text).substr(start, end - start));
}

void SetChecked(WidgetHandle* button, bool checked) {
    SendMessageW(button->Window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool IsChecked(const WidgetHandle* button) {
    return SendMessageW(button->Window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

}  // namespace vorsilan::widgetset
