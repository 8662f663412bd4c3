/*
 * Keeps the item texts here but leaves the selection to the widget, which is asked for the index
 * each time; a user's pick comes back through WidgetSelected.
 */
#include "ComboBox.h"

#include "Widgetset.h"

namespace vorsilan {

TComboBox::TComboBox(TWinControl* parent, std::string name)
    : TWinControl(TControlKind::ComboBox, parent, std::move(name)) {
    CreateHandle();
}

void TComboBox::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    widgetset::SetComboItems(Handle(), items_);
}

int TComboBox::ItemIndex() const {
    return widgetset::ComboItemIndex(Handle());
}

void TComboBox::SetItemIndex(int index) {
    // With three items, 3 and -5 both become -1 and clear the selection.
    widgetset::SetComboItemIndex(
        Handle(), index >= 0 && index < static_cast<int>(items_.size()) ? index : -1);
}

std::string TComboBox::Text() const {
    int index = ItemIndex();
    // Checked again because the index comes from the widget, not from items_.
    return index >= 0 && index < static_cast<int>(items_.size()) ? items_[index] : std::string();
}

bool TComboBox::KeyDown(TKey key) {
    bool pick = key == TKey::Return || key == TKey::Enter;
    // While the list is closed, both keys are left to the form.
    if ((!pick && key != TKey::Escape) || !widgetset::IsDroppedDown(Handle())) return false;
    widgetset::CloseDropDown(Handle(), pick);
    return true;
}

void TComboBox::SimulateSelect(int index) {
    if (IsEnabled()) widgetset::SimulateSelect(Handle(), index);
}

void TComboBox::WidgetSelected() {
    Dispatch([this] {
        if (OnSelect) OnSelect(this);
    });
}

}  // namespace vorsilan
