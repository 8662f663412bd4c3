#pragma once

#include <concepts>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>

namespace vorsilan {

// A member of a row of a table of kinds that every row gives: it has no default, so a row that
// leaves it out does not compile (a designated or positional initializer alike). The row reads
// it as the value itself; a function is called through it.
template <typename T>
struct Required {
    T Value;
    template <typename U>
    requires std::convertible_to<U, T>
    constexpr Required(U&& value) : Value(std::forward<U>(value)) {}
    constexpr operator T() const { return Value; }
};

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

// What a reader's default action on a control does, named as Windows' own objects name it.
enum class TDefaultAction {
    None,
    Press,  // a button: clicked
    Check,  // a radio button: checked
};

// Every kind of control, once: its name in TControlKind, its component class (whose name a stored
// form names it by, and whose static Create makes it from a stored form's entry), the role a
// reader hears it as, how it shows its caption and the default action a reader may take.
// Each widgetset keeps a table with a row for each kind (IsKindTable), so that a kind added here
// does not build until every widgetset knows it. The comment after a row says what the kind is
// where its class does not.
#define VORSILAN_CONTROL_KINDS(KIND)                                                         \
    KIND(Form, TForm, Window, Plain, None)                                                   \
    KIND(Panel, TPanel, Pane, None, None)                                                    \
    KIND(Label, TLabel, StaticText, Mnemonic, None)                                          \
    KIND(Edit, TEdit, EditableText, None, None)                                              \
    KIND(SpeedButton, TSpeedButton, PushButton, Mnemonic, Press)                             \
    KIND(RadioGroup, TRadioGroup, Grouping, Mnemonic, None)                                  \
    KIND(GroupButton, TGroupButton, RadioButton, Mnemonic, Check) /* a radio group's item */ \
    KIND(BitBtn, TBitBtn, PushButton, Mnemonic, Press)                                       \
    KIND(ListBox, TListBox, List, None, None)                  /* a plain list */            \
    KIND(OutlineListBox, TOutlineListBox, Outline, None, None) /* items by level */          \
    KIND(ComboBox, TComboBox, ComboBox, None, None)            /* a drop-down list */

// The kinds of control a widgetset builds.
enum class TControlKind {
#define VORSILAN_KIND_NAME(kind, cls, role, caption, action) kind,
    VORSILAN_CONTROL_KINDS(VORSILAN_KIND_NAME)
#undef VORSILAN_KIND_NAME
};

struct TControlKindTraits {
    Required<TControlKind> Kind;
    Required<std::string_view> ClassName;  // "TPanel"
    Required<TAccessibleRole> Role;
    Required<TCaptionShown> Caption;
    Required<TDefaultAction> DefaultAction;
};

inline constexpr TControlKindTraits kControlKinds[] = {
#define VORSILAN_KIND_ROW(kind, cls, role, caption, action)                   \
    {TControlKind::kind, #cls, TAccessibleRole::role, TCaptionShown::caption, \
     TDefaultAction::action},
    VORSILAN_CONTROL_KINDS(VORSILAN_KIND_ROW)
#undef VORSILAN_KIND_ROW
};
inline constexpr std::size_t kControlKindCount = std::size(kControlKinds);

constexpr const TControlKindTraits& Traits(TControlKind kind) {
    return kControlKinds[static_cast<std::size_t>(kind)];
}

// Whether rows is a widgetset's table of kinds: one row for every kind, each at its kind's place
// (a row's Kind). For a static_assert beside the table.
template <typename Row, std::size_t Count>
constexpr bool IsKindTable(const Row (&rows)[Count]) {
    if (Count != kControlKindCount) return false;
    for (std::size_t i = 0; i < Count; ++i)
        if (TControlKind(rows[i].Kind) != static_cast<TControlKind>(i)) return false;
    return true;
}

}  // namespace vorsilan
