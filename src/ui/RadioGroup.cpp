/*
 * Keeps a group's item index and the checks of its buttons in step. Clicks and arrow keys go
 * through a button to SetItemIndex, which writes the checks; a check changed from outside arrives
 * by WidgetCheckChanged and ButtonChanged, which makes the index follow. The group writes checks
 * while holding a TOwnChange, and a button reports only changes that are not its own side's.
 * Replacing the items rebuilds the buttons.
 */
#include "RadioGroup.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "Widgetset.h"

namespace vorsilan {

namespace {
// Button placement uses the text height the form is laid out for, so that the group keeps its
// look whatever face stands in for its font; the widgetset scales the whole form at other
// resolutions.
constexpr int kTextHeight = 13;
}  // namespace

// The name comes from the group's: in a group "Mode", the first button is "Mode_item0".
TGroupButton::TGroupButton(TRadioGroup* group, int index)
    : TWinControl(TControlKind::GroupButton, group,
                  group->Name() + "_item" + std::to_string(index)),
      group_(group),
      index_(index) {
    CreateHandle();
}

bool TGroupButton::Checked() const {
    return widgetset::IsChecked(Handle());
}

void TGroupButton::SetChecked(bool checked) {
    widgetset::SetChecked(Handle(), checked);
}

void TGroupButton::WidgetCheckChanged() {
    if (!InOwnChange()) Dispatch([this] { group_->ButtonChanged(this); });
}

void TGroupButton::Click() {
    if (!IsEnabled()) return;
    // The index moves first, so the handler already finds the new selection. Clicking the selected
    // button runs the handler again.
    group_->SetItemIndex(index_);
    if (OnClick) OnClick(this);
}

bool TGroupButton::KeyDown(TKey key) {
    int step;
    if (key == TKey::Right || key == TKey::Down)
        step = 1;
    else if (key == TKey::Left || key == TKey::Up)
        step = -1;
    else
        return false;
    int count = static_cast<int>(group_->Items().size());
    for (int i = 1; i < count; ++i) {
        // The remainder of a negative number is negative in C++, hence the added count: of four
        // buttons, Left from the first gives (-1 + 4) % 4 = 3. The loop stops short of coming back
        // to this button, so with no other one enabled nothing moves, though the key still counts
        // as handled.
        TGroupButton* next = group_->Button(((index_ + step * i) % count + count) % count);
        if (next && next->IsEnabled()) {
            next->SetFocus(TFocusCause::Keyboard);
            next->Click();
            break;
        }
    }
    return true;
}

TRadioGroup::TRadioGroup(TWinControl* parent, std::string name)
    : TWinControl(TControlKind::RadioGroup, parent, std::move(name)) {
    SetTabStop(false);  // the checked button takes the focus, not the frame
    CreateHandle();
}

void TRadioGroup::SetItems(const std::vector<std::string>& items) {
    int index = itemIndex_;
    while (!buttons_.empty()) {
        TGroupButton* last = buttons_.back();
        // Taken off the list before it is destroyed, so the list never holds a dead button.
        buttons_.pop_back();
        DestroyControl(last);
    }
    items_ = items;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto* button = Adopt(std::make_unique<TGroupButton>(this, static_cast<int>(i)));
        button->SetCaption(items_[i]);
        buttons_.push_back(button);
    }
    ArrangeControls();
    itemIndex_ = -2;  // whatever it was, the new buttons show it afresh
    // The old selection is kept by position and clamped: index 3 with two new items becomes 1.
    SetItemIndex(index);
}

void TRadioGroup::SetColumns(int columns) {
    columns_ = std::max(1, columns);
    ArrangeControls();
}

void TRadioGroup::SetItemIndex(int index) {
    // Without buttons both limits are -1, so the result is always no selection.
    index = std::clamp(index, -1, static_cast<int>(buttons_.size()) - 1);
    itemIndex_ = index;
    TOwnChange own(*this);
    // The new button is checked before the others are cleared, so a selected group is not left
    // without a check in between.
    if (index >= 0) buttons_[index]->SetChecked(true);
    for (TGroupButton* button : buttons_)
        if (button->Index() != index) button->SetChecked(false);
}

void TRadioGroup::ButtonChanged(TGroupButton* button) {
    TGroupButton* checked = button->Checked() ? button : nullptr;
    if (!checked) {
        if (button->Index() != itemIndex_)
            return;  // another button's uncheck: nothing shown changed
        // The checked button lost its check: another one shown checked takes over, else none is.
        for (TGroupButton* other : buttons_)
            if (other->Checked()) checked = other;
    }
    if (!checked) {
        // Losing the last check clears the selection without running a click handler.
        itemIndex_ = -1;
        return;
    }
    // A check that matches the index is no news, so the handler does not run for it.
    if (checked->Index() == itemIndex_) return;
    SetItemIndex(checked->Index());
    // As for the user's click, which a disabled button does not take.
    if (checked->IsEnabled() && checked->OnClick) checked->OnClick(checked);
}

TWinControl* TRadioGroup::TabStop() {
    // With no selection, Button gets -1 and gives null, which this function then returns.
    TGroupButton* checked = Button(itemIndex_);
    return checked && checked->CanFocus() ? checked : nullptr;
}

TGroupButton* TRadioGroup::Button(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[index];
}

void TRadioGroup::ArrangeControls() {
    // Also keeps the row count below from being zero, by which the height is divided.
    if (buttons_.empty()) return;
    TRect bounds = BoundsRect();
    int count = static_cast<int>(buttons_.size());
    // Rounded up, and columns fill from the top: five buttons in two columns stand as three and
    // two.
    int perColumn = (count + columns_ - 1) / columns_;
    int buttonWidth = (bounds.Width - 10) / columns_;
    int room = bounds.Height - kTextHeight - 5;
    int buttonHeight = room / perColumn;
    // Half the pixels left over by the division go above the first row: a height of 101 leaves
    // room for 83, so three rows of 27 start at 14 + 1 = 15.
    int topMargin = kTextHeight + 1 + (room % perColumn) / 2;
    for (int i = 0; i < count; ++i) {
        int column = i / perColumn, row = i % perColumn;
        buttons_[i]->SetBounds(
            {8 + column * buttonWidth, topMargin + row * buttonHeight, buttonWidth, buttonHeight});
    }
}

std::unique_ptr<TControl> TRadioGroup::Create(const TControlDescription& entry,
                                              TWinControl* parent) {
    auto group = std::make_unique<TRadioGroup>(parent, std::string(entry.Name));
    group->SetColumns(entry.Columns);
    group->SetItems({entry.Items.begin(), entry.Items.end()});
    // Must follow SetItems: before there are buttons, every index would be clamped to -1.
    group->SetItemIndex(entry.ItemIndex);
    return group;
}

}  // namespace vorsilan
