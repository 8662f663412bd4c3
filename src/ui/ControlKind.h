#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace vorsilan {

// What a screen reader hears a control as. Each widgetset says it in its toolkit's words (MSAA's
// ROLE_SYSTEM_..., QAccessible::Role).
enum class TAccessibleRole {
    Window,  // a form's window
    Dialog,  // a form shown as a modal dialog
    Pane,
    StaticText,
    EditableText,
    PushButton,
    Grouping,
    RadioButton,
    List,
    Outline,  // a list whose items have levels
    ComboBox,
};

// How a control shows its caption, and so how a reader hears it as a name.
enum class TCaptionShown {
    None,      // never drawn
    Plain,     // as it is
    Mnemonic,  // with the letter after '&' underlined ("&&" is a plain '&')
};

// Every kind of control, once: its name in TControlKind, the class a stored form names it by, the
// role a reader hears it as and how it shows its caption. Each widgetset keeps a table with a row
// for each kind (IsKindTable), so that a kind added here does not build until every widgetset
// knows it. The comment after a row says what the kind is where its class does not.
#define VORSILAN_CONTROL_KINDS(KIND)                                                    \
    KIND(Form, "TForm", Window, Plain)                                                  \
    KIND(Panel, "TPanel", Pane, None)                                                   \
    KIND(Label, "TLabel", StaticText, Mnemonic)                                         \
    KIND(Edit, "TEdit", EditableText, None)                                             \
    KIND(SpeedButton, "TSpeedButton", PushButton, Mnemonic)                             \
    KIND(RadioGroup, "TRadioGroup", Grouping, Mnemonic)                                 \
    KIND(GroupButton, "TGroupButton", RadioButton, Mnemonic) /* a radio group's item */ \
    KIND(BitBtn, "TBitBtn", PushButton, Mnemonic)                                       \
    KIND(ListBox, "TListBox", List, None)                  /* a plain list */           \
    KIND(OutlineListBox, "TOutlineListBox", Outline, None) /* items by level */         \
    KIND(ComboBox, "TComboBox", ComboBox, None)            /* a drop-down list */

// The kinds of control a widgetset builds.
enum class TControlKind {
#define VORSILAN_KIND_NAME(kind, className, role, caption) kind,
    VORSILAN_CONTROL_KINDS(VORSILAN_KIND_NAME)
#undef VORSILAN_KIND_NAME
};

struct TControlKindTraits {
    TControlKind Kind;
    std::string_view ClassName;  // "TPanel"
    TAccessibleRole Role;
    TCaptionShown Caption;
};

inline constexpr TControlKindTraits kControlKinds[] = {
#define VORSILAN_KIND_ROW(kind, className, role, caption) \
    {TControlKind::kind, className, TAccessibleRole::role, TCaptionShown::caption},
    VORSILAN_CONTROL_KINDS(VORSILAN_KIND_ROW)
#undef VORSILAN_KIND_ROW
};
inline constexpr std::size_t kControlKindCount = std::size(kControlKinds);

constexpr const TControlKindTraits& Traits(TControlKind kind) {
    return kControlKinds[static_cast<std::size_t>(kind)];
}

// The role a reader hears a control of this kind as; a form shown as a modal dialog is a dialog.
constexpr TAccessibleRole AccessibleRole(TControlKind kind, bool shownModal) {
    return kind == TControlKind::Form && shownModal ? TAccessibleRole::Dialog : Traits(kind).Role;
}

// Whether rows is a widgetset's table of kinds: one row for every kind, each at its kind's place
// (a row's Kind). For a static_assert beside the table.
template <typename Row, std::size_t Count>
constexpr bool IsKindTable(const Row (&rows)[Count]) {
    if (Count != kControlKindCount) return false;
    for (std::size_t i = 0; i < Count; ++i)
        if (rows[i].Kind != static_cast<TControlKind>(i)) return false;
    return true;
}

}  // namespace vorsilan
