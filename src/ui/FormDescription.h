#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "Control.h"

namespace vorsilan {

// The outer edge of a panel.
enum class TBevelCut { bvNone, bvLowered, bvRaised };

// One control of a stored form, as the form generator writes it from the form file. Text is
// UTF-8; what the form file does not set keeps these defaults. Other controls are named by their
// index in the form's table, so that building the form looks nothing up by name.
struct TControlDescription {
    TControlKind Kind = TControlKind::Form;  // the class the entry makes
    std::string_view Name;
    int Parent = -1;           // index of the parent in the table; -1 for the form itself
    TRect Bounds;              // relative to the parent; a form's is its client area
    std::string_view Caption;  // a form's title, a label's or button's caption, an edit's text
    TAlign Align = TAlign::alNone;
    TAnchors Anchors = akLeft | akTop;
    std::string_view FontName;  // empty: the parent's font
    int FontSize = 0;
    TBevelCut BevelOuter = TBevelCut::bvNone;
    std::span<const std::string_view> Items;  // a radio group's items
    int Columns = 1;
    int ItemIndex = -1;
    std::string_view Glyph;  // a bitmap button's glyph, by artwork name ("ok")
    int ModalResult = 0;
    bool Default = false;   // a bitmap button that Enter clicks on its form
    bool Cancel = false;    // a bitmap button that Escape clicks on its form
    int FocusControl = -1;  // a label's control, by index; -1 for none
    std::string_view AccessibleName;
    std::string_view AccessibleDescription;
};

// How many members an aggregate has, for a table that must give each of them (form-table.py's
// generated table asserts it writes them all).
namespace detail {
struct AnyMember {
    template <typename T>
    constexpr operator T() const noexcept;  // only ever named, in an unevaluated context
};
template <typename T, typename... Members>
constexpr std::size_t CountMembers() {
    if constexpr (requires { T{Members{}..., AnyMember{}}; })
        return CountMembers<T, Members..., AnyMember>();
    else
        return sizeof...(Members);
}
}  // namespace detail

template <typename T>
constexpr std::size_t MemberCount() {
    return detail::CountMembers<T>();
}

// A stored form: the form first, then its controls, each after its parent, and the keyboard
// order by the controls' indices.
struct TFormDescription {
    std::span<const TControlDescription> Controls;
    std::span<const int> TabOrder;
};

// A control of a stored form by its form and its place in the form's table, and its class, as
// the form generator gives it to the form's class to bind a field to (TForm::Bind).
template <typename T>
struct TControlSlot {
    const TFormDescription* Form;
    int Index;
};

}  // namespace vorsilan
