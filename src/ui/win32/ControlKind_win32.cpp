// The window of each kind of control, and the notifications it reports, in one table.
#include "ControlKind_win32.h"

#include "Widgetset_win32.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"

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

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
// The lists draw their items themselves (ListBox_win32).
constexpr DWORD kList = kChild | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                        LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
constexpr DWORD kComboBox = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// A radio button that does not check itself: its group checks it.
constexpr DWORD kRadioButton = kChild | BS_RADIOBUTTON;

// A speed button's clicks come from its mouse messages (SpeedButtonMessage): it never takes the
// focus. An outline list indents each level of its items.
constexpr Win32Kind kKinds[] = {
    // clang-format off
    // Kind  Class  Style  ExStyle  ListHeight  Dress  Command  Message
    //   Checked  SetChecked  Text  SetText  ItemIndex  SetItemIndex  ItemLeft  ItemIndent
    //   ClickPoint
    {TControlKind::Form, kFormClass, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
       0, nullptr, nullptr, nullptr,
       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0,
       ClientCentre},
    {TControlKind::Panel, kPanelClass, kChild | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
       0, nullptr, nullptr, nullptr,
       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0,
       ClientCentre},
    {TControlKind::Label, L"STATIC", kChild | SS_LEFT, 0,
       0, nullptr, nullptr, nullptr,
       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0,
       ClientCentre},
    {TControlKind::Edit, L"EDIT", kChild | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
       0, nullptr, EditCommand, nullptr,
       nullptr, nullptr, WindowTextOf, SetWindowTextOf, nullptr, nullptr, 0, 0,
       ClientCentre},
    {TControlKind::SpeedButton, L"BUTTON", kChild | BS_PUSHBUTTON, 0,
       0, nullptr, nullptr, SpeedButtonMessage,
       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0,
       ClientCentre},
    {TControlKind::RadioGroup, L"BUTTON", kChild | BS_GROUPBOX, WS_EX_CONTROLPARENT,
       0, nullptr, nullptr, RadioGroupMessage,
       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0,
       ClientCentre},
    {TControlKind::GroupButton, L"BUTTON", kRadioButton, 0,
       0, DressButtonCheck, RadioButtonCommand, GroupButtonMessage,
       ButtonChecked, SetButtonChecked, nullptr, nullptr, nullptr, nullptr, 0, 0,
       ClientCentre},
    {TControlKind::BitBtn, L"BUTTON", kChild | BS_PUSHBUTTON | WS_TABSTOP, 0,
       0, ApplyGlyph, ButtonCommand, nullptr,
       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0,
       ClientCentre},
    {TControlKind::ListBox, L"LISTBOX", kList, WS_EX_CLIENTEDGE,
       0, nullptr, ListCommand, nullptr,
       nullptr, nullptr, nullptr, nullptr, ListRow, SetListRow, 2, 0,
       ClientCentre},
    {TControlKind::OutlineListBox, L"LISTBOX", kList, WS_EX_CLIENTEDGE,
       0, nullptr, ListCommand, nullptr,
       nullptr, nullptr, nullptr, nullptr, ListRow, SetListRow, 4, 10,
       ClientCentre},
    {TControlKind::ComboBox, L"COMBOBOX", kComboBox, 0,
       kDropDownListHeight, DressComboBox, ComboCommand, ComboBoxMessage,
       nullptr, nullptr, nullptr, nullptr, ComboRow, SetComboRow, 0, 0,
       ClientCentre},
    // clang-format on
};
static_assert(IsKindTable(kKinds), "one row for each kind of control, in TControlKind's order");

}  // namespace

const Win32Kind& Win32KindOf(TControlKind kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

}  // namespace vorsilan::win32
