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
    template <std::convertible_to<T> U>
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

// How a stored form makes a control of the kind (tools/form-table.py reads it too).
enum class TMadeFrom {
    StoredForm,  // the form itself, the stored form's first row
    Entry,       // an entry of its own, by its class's static Create
    Parent,      // its parent makes it (a radio group its buttons)
};

// Every kind of control, once: its name in TControlKind, its component class (whose name a stored
// form names it by, and whose static Create makes it from a stored form's entry), the role a
// reader hears it as, how it shows its caption, the default action a reader may take, and how a
// stored form makes it.
// Each widgetset keeps a table with a row for each kind (IsKindTable), so that a kind added here
// does not build until every widgetset knows it. The comment after a row says what the kind is
// where its class does not.
#define VORSILAN_CONTROL_KINDS(KIND)                                                       \
    KIND(Form, TForm, Window, Plain, None, StoredForm)                                     \
    KIND(Panel, TPanel, Pane, None, None, Entry)                                           \
    KIND(Label, TLabel, StaticText, Mnemonic, None, Entry)                                 \
    KIND(Edit, TEdit, EditableText, None, None, Entry)                                     \
    KIND(SpeedButton, TSpeedButton, PushButton, Mnemonic, Press, Entry)                    \
    KIND(RadioGroup, TRadioGroup, Grouping, Mnemonic, None, Entry)                         \
    KIND(GroupButton, TGroupButton, RadioButton, Mnemonic, Check,                          \
         Parent) /* a radio group's item */                                                \
    KIND(BitBtn, TBitBtn, PushButton, Mnemonic, Press, Entry)                              \
    KIND(ListBox, TListBox, List, None, None, Entry)                  /* a plain list */   \
    KIND(OutlineListBox, TOutlineListBox, Outline, None, None, Entry) /* items by level */ \
    KIND(ComboBox, TComboBox, ComboBox, None, None, Entry)            /* a drop-down list */

// The kinds of control a widgetset builds.
enum class TControlKind {
#define VORSILAN_KIND_NAME(kind, cls, role, caption, action, made) kind,
    VORSILAN_CONTROL_KINDS(VORSILAN_KIND_NAME)
#undef VORSILAN_KIND_NAME
};

struct TControlKindTraits {
    Required<TControlKind> Kind;
    Required<std::string_view> ClassName;  // "TPanel"
    Required<TAccessibleRole> Role;
    Required<TCaptionShown> Caption;
    Required<TDefaultAction> DefaultAction;
    Required<TMadeFrom> MadeFrom;
};

inline constexpr TControlKindTraits kControlKinds[] = {
#define VORSILAN_KIND_ROW(kind, cls, role, caption, action, made)                           \
    {TControlKind::kind,     #cls,           TAccessibleRole::role, TCaptionShown::caption, \
     TDefaultAction::action, TMadeFrom::made},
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
