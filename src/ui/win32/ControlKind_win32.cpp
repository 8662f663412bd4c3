// The window of each kind of control, the notifications and messages it reports, and what a
// reader hears of it, in one table.
#include "ControlKind_win32.h"

#include "Widgetset_win32.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"
#include "ui/RadioGroup.h"

namespace vorsilan::win32 {

namespace {

void EditCommand(WidgetHandle* handle, WORD code) {
    if (code == EN_CHANGE) static_cast<TEdit*>(handle->Control)->WidgetTextChanged();
}

void ButtonCommand(WidgetHandle* handle, WORD code) {
    if (code == BN_CLICKED) handle->Control->WidgetClicked();
}

// A radio button that takes the focus unchecked reports a click; only the user's own click (or
// Space) counts.
void RadioButtonCommand(WidgetHandle* handle, WORD code) {
    if (!handle->TakingFocus) ButtonCommand(handle, code);
}

void ListCommand(WidgetHandle* handle, WORD code) {
    if (code == LBN_DBLCLK) static_cast<TListBox*>(handle->Control)->WidgetDoubleClicked();
}

// A pick ends with CBN_SELENDOK; a change of selection while the list is open is no pick yet,
// but one made with the list closed (by another program, say) is a change.
void ComboCommand(WidgetHandle* handle, WORD code) {
    auto* box = static_cast<TComboBox*>(handle->Control);
    if (code == CBN_SELENDOK)
        box->WidgetSelected();
    else if (code == CBN_SELCHANGE && !SendMessageW(handle->Window, CB_GETDROPPEDSTATE, 0, 0))
        box->WidgetIndexChanged();
}

// Whether a mouse message's point lies in the window's client area.
bool Inside(HWND window, LPARAM lParam) {
    RECT area;
    GetClientRect(window, &area);
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return PtInRect(&area, at) != FALSE;
}

// A group box passes its radio buttons' notifications on and fills its background.
bool RadioGroupMessage(WidgetHandle* group, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT& result) {
    if (message == WM_COMMAND) {
        OnCommand(wParam, lParam);
        result = 0;
        return true;
    }
    if (message != WM_ERASEBKGND) return false;
    // A group box paints only its frame; its panel clips it out, so it fills itself.
    RECT area;
    GetClientRect(group->Window, &area);
    FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
    result = 1;
    return true;
}

// A radio button reports another program's BM_SETCHECK, and takes the focus without a click.
bool GroupButtonMessage(WidgetHandle* button, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result) {
    if (message == BM_SETCHECK && Reporting(button)) {
        // Another program's check: the button reports it as a change.
        result = CallWindowProcW(button->BaseProc, button->Window, message, wParam, lParam);
        static_cast<TGroupButton*>(button->Control)->WidgetCheckChanged();
        return true;
    }
    if (message != WM_SETFOCUS) return false;
    button->TakingFocus = true;
    result = CallWindowProcW(button->BaseProc, button->Window, message, wParam, lParam);
    button->TakingFocus = false;
    return true;
}

// A speed button works the mouse without ever taking the focus.
bool SpeedButtonMessage(WidgetHandle* button, UINT message, WPARAM /*wParam*/, LPARAM lParam,
                        LRESULT& result) {
    HWND window = button->Window;
    result = 0;
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            button->Pressed = true;
            SetCapture(window);
            SendMessageW(window, BM_SETSTATE, TRUE, 0);
            return true;
        case WM_MOUSEMOVE:
            if (!button->Pressed) return false;
            SendMessageW(window, BM_SETSTATE, Inside(window, lParam), 0);
            return true;
        case WM_LBUTTONUP:
            if (!button->Pressed) return false;
            button->Pressed = false;
            ReleaseCapture();
            SendMessageW(window, BM_SETSTATE, FALSE, 0);
            if (Inside(window, lParam) && IsWindowEnabled(window) && Reporting(button))
                button->Control->WidgetClicked();
            return true;
        case WM_CAPTURECHANGED:
            if (button->Pressed) {
                button->Pressed = false;
                SendMessageW(window, BM_SETSTATE, FALSE, 0);
            }
            return false;
        default: return false;
    }
}

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
// The lists draw their items themselves (ListBox_win32).
constexpr DWORD kList = kChild | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                        LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
constexpr DWORD kComboBox = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// A radio button that does not check itself: its group checks it.
constexpr DWORD kRadioButton = kChild | BS_RADIOBUTTON;

// A speed button's clicks come from its mouse messages (SpeedButtonMessage): it never takes the
// focus. A form's window is a client area, which the object of its frame holds; an outline list
// is a list box, whose items have no levels for a reader, and indents each level of its items.
constexpr Win32Kind kKinds[] = {
    // clang-format off
    {.Kind = TControlKind::Form, .Class = kFormClass,
     .Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, .ExStyle = WS_EX_CONTROLPARENT,
     .Role = ROLE_SYSTEM_CLIENT},
    {.Kind = TControlKind::Panel, .Class = kPanelClass, .Style = kChild | WS_CLIPCHILDREN,
     .ExStyle = WS_EX_CONTROLPARENT, .Role = ROLE_SYSTEM_PANE},
    {.Kind = TControlKind::Label, .Class = L"STATIC", .Style = kChild | SS_LEFT,
     .Role = ROLE_SYSTEM_STATICTEXT},
    {.Kind = TControlKind::Edit, .Class = L"EDIT", .Style = kChild | WS_TABSTOP | ES_AUTOHSCROLL,
     .ExStyle = WS_EX_CLIENTEDGE, .Role = ROLE_SYSTEM_TEXT, .Command = EditCommand,
     .Text = {WindowTextOf, SetWindowTextOf}},
    {.Kind = TControlKind::SpeedButton, .Class = L"BUTTON", .Style = kChild | BS_PUSHBUTTON,
     .Role = ROLE_SYSTEM_PUSHBUTTON, .DefaultAction = L"Press", .Message = SpeedButtonMessage},
    {.Kind = TControlKind::RadioGroup, .Class = L"BUTTON", .Style = kChild | BS_GROUPBOX,
     .ExStyle = WS_EX_CONTROLPARENT, .Role = ROLE_SYSTEM_GROUPING, .Message = RadioGroupMessage},
    {.Kind = TControlKind::GroupButton, .Class = L"BUTTON", .Style = kRadioButton,
     .Role = ROLE_SYSTEM_RADIOBUTTON, .DefaultAction = L"Check", .Command = RadioButtonCommand,
     .Message = GroupButtonMessage, .Check = {ButtonChecked, SetButtonChecked}},
    {.Kind = TControlKind::BitBtn, .Class = L"BUTTON", .Style = kChild | BS_PUSHBUTTON | WS_TABSTOP,
     .Role = ROLE_SYSTEM_PUSHBUTTON, .DefaultAction = L"Press", .Finish = ApplyGlyph,
     .Command = ButtonCommand},
    {.Kind = TControlKind::ListBox, .Class = L"LISTBOX", .Style = kList,
     .ExStyle = WS_EX_CLIENTEDGE, .Role = ROLE_SYSTEM_LIST, .Command = ListCommand,
     .ItemIndex = {ListRow, SetListRow}, .ItemLeft = 2},
    {.Kind = TControlKind::OutlineListBox, .Class = L"LISTBOX", .Style = kList,
     .ExStyle = WS_EX_CLIENTEDGE, .Role = ROLE_SYSTEM_LIST, .Command = ListCommand,
     .ItemIndex = {ListRow, SetListRow}, .ItemLeft = 4, .ItemIndent = 10},
    {.Kind = TControlKind::ComboBox, .Class = L"COMBOBOX", .Style = kComboBox,
     .Role = ROLE_SYSTEM_COMBOBOX, .ListHeight = kDropDownListHeight, .Finish = KeepComboListHeight,
     .Command = ComboCommand, .Message = ComboBoxMessage, .ItemIndex = {ComboRow, SetComboRow}},
    // clang-format on
};
static_assert(IsKindTable(kKinds), "one row for each kind of control, in TControlKind's order");

constexpr bool NamesEachDefaultAction() {
    for (const Win32Kind& row : kKinds)
        if ((row.DefaultAction != nullptr) != Traits(row.Kind).ReaderClicks) return false;
    return true;
}
static_assert(NamesEachDefaultAction(),
              "a default action named for each kind a reader's action clicks, and no other");

}  // namespace

const Win32Kind& Win32KindOf(TControlKind kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

}  // namespace vorsilan::win32
