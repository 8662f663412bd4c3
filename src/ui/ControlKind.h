#pragma once

#include <concepts>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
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

// How a control shows its caption, and so how a reader hears it as a name.
enum class TCaptionShown {
    None,      // never drawn
    Plain,     // as it is
    Mnemonic,  // with the letter after '&' underlined ("&&" is a plain '&')
};

// How a stored form makes a control of the kind (tools/form-table.py reads it too).
enum class TMadeFrom {
    StoredForm,  // the form itself, the stored form's first row
    Entry,       // an entry of its own, by its class's static Create
    Parent,      // its parent makes it (a radio group its buttons)
};

// What Alt and the letter a control's caption marks do to it.
enum class TAltKey {
    None,
    FocusesItsControl,  // a label: the control it names takes the focus
    Clicks,             // the control takes the focus and is clicked, as a dialog's button is
};

// Every kind of control, once: its name in TControlKind, its class, and the rest of its row
// (TControlKindTraits) by name. Each widgetset keeps a table with a row for each kind
// (IsKindTable), so that a kind added here does not build until every widgetset knows it; the
// build checks both widgetsets' tables on every platform (tools/check-kind-rows.py). The comment
// after a row says what the kind is where its class does not.
// clang-format off
#define VORSILAN_CONTROL_KINDS(KIND)                                                            \
    KIND(Form, TForm, .MadeFrom = TMadeFrom::StoredForm, .Caption = TCaptionShown::Plain)      \
    KIND(Panel, TPanel, .MadeFrom = TMadeFrom::Entry)                                           \
    KIND(Label, TLabel, .MadeFrom = TMadeFrom::Entry, .Caption = TCaptionShown::Mnemonic,       \
         .AltKey = TAltKey::FocusesItsControl)                                                  \
    KIND(Edit, TEdit, .MadeFrom = TMadeFrom::Entry)                                             \
    KIND(SpeedButton, TSpeedButton, .MadeFrom = TMadeFrom::Entry,                               \
         .Caption = TCaptionShown::Mnemonic, .ReaderClicks = true)                              \
    KIND(RadioGroup, TRadioGroup, .MadeFrom = TMadeFrom::Entry,                                 \
         .Caption = TCaptionShown::Mnemonic)                                                    \
    KIND(GroupButton, TGroupButton, .MadeFrom = TMadeFrom::Parent,                              \
         .Caption = TCaptionShown::Mnemonic, .ReaderClicks = true) /* a radio group's item */   \
    KIND(BitBtn, TBitBtn, .MadeFrom = TMadeFrom::Entry, .Caption = TCaptionShown::Mnemonic,     \
         .ReaderClicks = true)                                                                  \
    KIND(ListBox, TListBox, .MadeFrom = TMadeFrom::Entry)                  /* a plain list */   \
    KIND(OutlineListBox, TOutlineListBox, .MadeFrom = TMadeFrom::Entry)    /* items by level */ \
    KIND(ComboBox, TComboBox, .MadeFrom = TMadeFrom::Entry)                /* a drop-down list */
// clang-format on

// The kinds of control a widgetset builds.
enum class TControlKind {
#define VORSILAN_KIND_NAME(kind, cls, ...) kind,
    VORSILAN_CONTROL_KINDS(VORSILAN_KIND_NAME)
#undef VORSILAN_KIND_NAME
};

// The component layer's row for a kind: what a control of the kind is, whatever shows it. A row
// names its kind, its class (whose name a stored form names it by, and whose static Create makes
// it from a stored form's entry) and how a stored form makes it, and states beyond that only
// what the kind has.
struct TControlKindTraits {
    TControlKind Kind;
    std::string_view ClassName;  // "TPanel"
    Required<TMadeFrom> MadeFrom;
    TCaptionShown Caption = TCaptionShown::None;
    // A reader's default action clicks the control (a button's "Press", a radio button's
    // "Check"); each widgetset's row names it in its toolkit's words.
    bool ReaderClicks = false;
    TAltKey AltKey = TAltKey::None;
};

inline constexpr TControlKindTraits kControlKinds[] = {
#define VORSILAN_KIND_ROW(kind, cls, ...) \
    {.Kind = TControlKind::kind, .ClassName = #cls, __VA_ARGS__},
    VORSILAN_CONTROL_KINDS(VORSILAN_KIND_ROW)
#undef VORSILAN_KIND_ROW
};
inline constexpr std::size_t kControlKindCount = std::size(kControlKinds);

constexpr const TControlKindTraits& Traits(TControlKind kind) {
    return kControlKinds[static_cast<std::size_t>(kind)];
}

// Whether rows holds one row for each of the count values of an enumeration, each at its value's
// place (the row's member key), as a widgetset's tables keyed by an enumeration do.
template <typename Row, std::size_t Count, typename Member>
constexpr bool HasOneRowEach(const Row (&rows)[Count], Member key, std::size_t count) {
    if (Count != count) return false;
    for (std::size_t i = 0; i < Count; ++i)
        if (static_cast<std::size_t>(rows[i].*key) != i) return false;
    return true;
}

// Whether rows is a widgetset's table of kinds: one row for every kind, each at its kind's place
// (a row's Kind). For a static_assert beside the table.
template <typename Row, std::size_t Count>
constexpr bool IsKindTable(const Row (&rows)[Count]) {
    return HasOneRowEach(rows, &Row::Kind, kControlKindCount);
}

// The state of a widgetset's row: how the widget shows it and how it is set, given together.
// Empty for a kind that has no such state; one half alone does not compile.
template <typename Getter, typename Setter>
struct TKindState {
    constexpr TKindState() = default;
    constexpr TKindState(Getter* get, Setter* set) : Get(get), Set(set) {}
    constexpr explicit operator bool() const { return Get != nullptr; }
    Getter* Get = nullptr;
    Setter* Set = nullptr;
};

// The part of a kind's widgetset row that the seam was asked for (a state, a list's items);
// a kind whose row has none is the caller's error, raised rather than passed over
// (std::logic_error).
template <typename Row, typename Member>
const auto& RowPart(const Row& row, Member part, std::string_view what) {
    if (!(row.*part))
        throw std::logic_error("A " + std::string(Traits(row.Kind).ClassName) + " has no " +
                               std::string(what));
    return row.*part;
}

}  // namespace vorsilan
