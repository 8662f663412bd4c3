// The Win32 widgetset: every control is a window of its own, made with the Win32 API (user32,
// gdi32, comctl32). No dialog manager runs: the component layer sees every key first, so Enter
// and Escape press the default and cancel button the form gives, and the keyboard order is the
// form's own.
//
// A form's child windows are made when the form is first shown (or a window is needed before),
// each in one call at its bounds with its text and state, and given its font before it shows:
// made as its control is, and then placed, captioned and re-fonted one property at a time, each
// would cost its own messages and round trips to Wine's server before the window shows.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "Accessibility_win32.h"
#include "ControlKind_win32.h"
#include "Widgetset_win32.h"
#include "ui/Form.h"
#include "ui/Widgetset.h"

namespace vorsilan::win32 {

namespace {

// One child window, made as the handle holds it; its parent's window is made.
void MakeChildWindow(WidgetHandle* handle) {
    TControl& control = *handle->Control;
    const Win32Kind& kind = Win32KindOf(control.Kind());
    DWORD style = kind.Style;
    if (!handle->Enabled) style |= WS_DISABLED;
    if (!handle->Visible) style &= ~static_cast<DWORD>(WS_VISIBLE);
    UINT dpi = FormDpi(handle);
    const TRect& b = handle->Bounds;
    int left = Scale(b.Left, dpi), top = Scale(b.Top, dpi);
    int height = Scale(b.Bottom() + kind.ListHeight, dpi) - top;
    HWND window = CreateWindowExW(kind.ExStyle, kind.Class, Wide(handle->Text).c_str(), style, left,
                                  top, Scale(b.Right(), dpi) - left, height,
                                  control.Parent()->Handle()->Window, nullptr, Instance(), nullptr);
    handle->Window = window;
    AttachHandle(window, handle);
    // A system control's procedure is ControlProc's to hand on to; our own classes have theirs.
    if (std::wstring_view(kind.Class) != kPanelClass) {
        handle->BaseProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
    }
    // Not shown yet: nothing to draw again.
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(handle->Font, dpi)), FALSE);
    FinishWindow(handle);
}

const Win32Kind& RowOf(const WidgetHandle* handle) {
    return Win32KindOf(handle->Control->Kind());
}

// The windows of container's children not made yet, in their order (which is the keyboard's
// and the one a reader finds a label before its control in), each before its own children.
void MakeWindowsInside(TWinControl& container) {
    for (TControl* child : container.Controls()) {
        WidgetHandle* handle = child->Handle();
        if (!handle || handle->Destroying) continue;
        if (!handle->Window) MakeChildWindow(handle);
        if (auto* inner = dynamic_cast<TWinControl*>(child)) MakeWindowsInside(*inner);
    }
}

}  // namespace

LRESULT SendOwn(WidgetHandle* handle, UINT message, WPARAM wParam, LPARAM lParam) {
    TOwnChange own(*handle->Control);
    return SendMessageW(handle->Window, message, wParam, lParam);
}

std::string WindowTextOf(const WidgetHandle* edit) {
    if (!edit->Window) return edit->Text;
    int length = GetWindowTextLengthW(edit->Window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    length = GetWindowTextW(edit->Window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return Utf8(text);
}

void SetWindowTextOf(WidgetHandle* edit, const std::string& text) {
    edit->Text = text;
    if (edit->Window) SetWindowTextW(edit->Window, Wide(text).c_str());
}

bool ButtonChecked(const WidgetHandle* button) {
    if (!button->Window) return button->Checked;
    return SendMessageW(button->Window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetButtonChecked(WidgetHandle* button, bool checked) {
    button->Checked = checked;
    if (button->Window) SendOwn(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void FinishWindow(WidgetHandle* handle) {
    const Win32Kind& kind = RowOf(handle);
    if (kind.Check && handle->Checked) kind.Check.Set(handle, true);
    if (kind.Finish) kind.Finish(handle);
}

HWND MadeWindow(WidgetHandle* handle) {
    if (!handle->Window && !handle->Destroying)
        if (TForm* form = handle->Control->Form(); form && form->Handle())
            MakeChildWindows(form->Handle());
    return handle->Window;
}

void MakeChildWindows(WidgetHandle* form) {
    if (form->ChildrenMade) return;
    form->ChildrenMade = true;
    MakeWindowsInside(static_cast<TWinControl&>(*form->Control));
}

UINT FormDpi(const WidgetHandle* handle) {
    TForm* form = handle->Control->Form();
    if (form && form->Handle()) return form->Handle()->Dpi;
    return handle->Dpi;
}

void PlaceChild(WidgetHandle* handle) {
    if (!handle->Window) return;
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
    TOwnChange own(control);  // a window reports nothing while it is made
    auto* handle = new WidgetHandle;
    handle->Control = &control;
    if (!control.Parent()) {  // a form: its top-level window at once
        const Win32Kind& kind = Win32KindOf(control.Kind());
        handle->Window =
            CreateWindowExW(kind.ExStyle, kind.Class, L"", kind.Style, CW_USEDEFAULT, CW_USEDEFAULT,
                            320, 240, nullptr, nullptr, Instance(), nullptr);
        AttachHandle(handle->Window, handle);
        handle->Dpi = DpiOf(handle->Window);
        // Focus rectangles and mnemonics always show, not only once the keyboard is used.
        SendMessageW(handle->Window, WM_CHANGEUISTATE,
                     MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    } else {
        // Into a form whose windows are made already (a radio group's items set again), the
        // window comes at once, and each property after it.
        TForm* form = control.Form();
        TWinControl* parent = control.Parent();
        if (form && form->Handle() && form->Handle()->ChildrenMade && parent && parent->Handle() &&
            parent->Handle()->Window)
            MakeChildWindow(handle);
    }
    return handle;
}

void DestroyHandle(WidgetHandle* handle) {
    handle->Destroying = true;
    if (handle->Window) DestroyWindow(handle->Window);
    if (handle->Glyphs) ImageList_Destroy(handle->Glyphs);
    delete handle;
}

void SetBounds(WidgetHandle* handle, const TRect& bounds) {
    if (handle->Control->Parent()) {
        // A layout run again moves nothing that is in place.
        if (handle->Window && bounds == handle->Bounds) return;
        handle->Bounds = bounds;
        PlaceChild(handle);
        return;
    }
    handle->Bounds = bounds;
    UINT dpi = handle->Dpi;
    RECT frame =
        FrameForClient(handle->Window, Scale(bounds.Width, dpi), Scale(bounds.Height, dpi), dpi);
    SetWindowPos(handle->Window, nullptr, Scale(bounds.Left, dpi) + frame.left,
                 Scale(bounds.Top, dpi) + frame.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

TRect Bounds(const WidgetHandle* handle) {
    if (handle->Control->Parent() || !handle->Window) return handle->Bounds;
    RECT client;
    GetClientRect(handle->Window, &client);
    POINT origin{0, 0};
    ClientToScreen(handle->Window, &origin);
    UINT dpi = handle->Dpi;
    return {Unscale(origin.x, dpi), Unscale(origin.y, dpi), Unscale(client.right, dpi),
            Unscale(client.bottom, dpi)};
}

void SetCaption(WidgetHandle* handle, const std::string& caption) {
    // The handle of a kind whose state is its text holds that text, not the caption.
    bool textIsState = static_cast<bool>(RowOf(handle).Text);
    if (handle->Window && caption == handle->Text && !textIsState) return;
    handle->Text = caption;
    if (handle->Window) SetWindowTextW(handle->Window, Wide(caption).c_str());
}

void SetFont(WidgetHandle* handle, const TFont& font) {
    if (handle->Window && font == handle->Font) return;
    handle->Font = font;
    if (!handle->Control->Parent() || !handle->Window) return;
    SendMessageW(handle->Window, WM_SETFONT,
                 reinterpret_cast<WPARAM>(FontFor(font, FormDpi(handle))), TRUE);
}

void SetEnabled(WidgetHandle* handle, bool enabled) {
    handle->Enabled = enabled;
    if (handle->Window) EnableWindow(handle->Window, enabled);
}

void SetVisible(WidgetHandle* handle, bool visible) {
    handle->Visible = visible;
    bool form = !handle->Control->Parent();
    if (form && visible) MakeChildWindows(handle);
    if (!handle->Window) return;
    ShowWindow(handle->Window, visible ? SW_SHOW : SW_HIDE);
    if (visible && form) UpdateWindow(handle->Window);
}

bool IsShowing(const WidgetHandle* handle) {
    return handle->Window && IsWindowVisible(handle->Window);
}

void SetAccessibleText(WidgetHandle* handle, const std::string& /*name*/,
                       const std::string& /*description*/) {
    // A reader takes the texts from the control; one that reads it hears the change at once.
    if (handle->Window) AccessibleTextsChanged(handle->Window);
}

TRect PreferredBounds(const WidgetHandle* handle) {
    UINT dpi = FormDpi(handle);
    // The text the window has or is to be made with, measured in its font as the screen draws it.
    std::wstring text = Wide(handle->Text);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FontFor(handle->Font, dpi));
    RECT area{0, 0, 0, 0};
    DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &area, DT_CALCRECT | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    auto up = [dpi](int device) {
        return (device * 96 + static_cast<int>(dpi) - 1) / static_cast<int>(dpi);
    };
    return {handle->Bounds.Left, handle->Bounds.Top, up(area.right), up(area.bottom)};
}

void SetFocus(WidgetHandle* handle, TFocusCause /*cause*/) {
    // Every form shows its focus cues from the start (CreateHandle): the cause changes nothing.
    ::SetFocus(MadeWindow(handle));
}

void SetBevel(WidgetHandle* panel, TBevelCut outer) {
    panel->Bevel = outer;
    if (panel->Window) InvalidateRect(panel->Window, nullptr, TRUE);
}

void SetFocusControl(WidgetHandle* /*label*/, WidgetHandle* control) {
    // A control without a name of its own is read by its label's: a reader on it hears that.
    if (control && control->Window) AccessibleTextsChanged(control->Window);
}

void SetShowsPath(WidgetHandle* label) {
    HWND window = MadeWindow(label);
    auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    SetWindowLongPtrW(window, GWL_STYLE,
                      static_cast<LONG_PTR>(style | SS_PATHELLIPSIS | SS_NOPREFIX));
    InvalidateRect(window, nullptr, TRUE);
}

std::string EditText(const WidgetHandle* edit) {
    return RowPart(RowOf(edit), &Win32Kind::Text, "text").Get(edit);
}

void SetEditText(WidgetHandle* edit, const std::string& text) {
    RowPart(RowOf(edit), &Win32Kind::Text, "text").Set(edit, text);
}

bool IsChecked(const WidgetHandle* button) {
    return RowPart(RowOf(button), &Win32Kind::Check, "check").Get(button);
}

void SetChecked(WidgetHandle* button, bool checked) {
    RowPart(RowOf(button), &Win32Kind::Check, "check").Set(button, checked);
}

int ItemIndex(const WidgetHandle* list) {
    return RowPart(RowOf(list), &Win32Kind::ItemIndex, "selected item").Get(list);
}

void SetItemIndex(WidgetHandle* list, int index) {
    RowPart(RowOf(list), &Win32Kind::ItemIndex, "selected item").Set(list, index);
}

void SelectAll(WidgetHandle* edit) {
    SendMessageW(MadeWindow(edit), EM_SETSEL, 0, -1);
}

std::string SelectedText(const WidgetHandle* edit) {
    if (!edit->Window) return {};  // nothing is selected before the window is made
    DWORD start = 0, end = 0;
    SendMessageW(edit->Window, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    std::wstring text = Wide(EditText(edit));
    if (start > end || end > text.size()) return {};
    return Utf8(std::wstring_view(text).substr(start, end - start));
}

}  // namespace vorsilan::widgetset
