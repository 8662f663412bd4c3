#include "ComboBox.h"

#include "Widgetset.h"

namespace vorsilan {

TComboBox::TComboBox(TWinControl* parent, std::string name)
    : TWinControl(TControlKind::ComboBox, parent, std::move(name)) {
    CreateHandle();
}

void TComboBox::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    {
        TOwnChange own(*this);
        widgetset::SetComboItems(Handle(), items_);
    }
    known_ = ItemIndex();
}

int TComboBox::ItemIndex() const {
    return widgetset::ItemIndex(Handle());
}

void TComboBox::SetItemIndex(int index) {
    {
        TOwnChange own(*this);
        widgetset::SetItemIndex(Handle(),
                                index >= 0 && index < static_cast<int>(items_.size()) ? index : -1);
    }
    known_ = ItemIndex();
}

bool TComboBox::ReaderSelect(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size()) || !IsEnabled()) return false;
    Later([this, index] {
        {
            TOwnChange own(*this);
            widgetset::SetItemIndex(Handle(), index);
        }
        WidgetIndexChanged();
    });
    return true;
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

void TComboBox::WidgetIndexChanged() {
    if (InOwnChange() || ItemIndex() == known_) return;
    known_ = ItemIndex();
    Dispatch([this] {
        if (OnSelect) OnSelect(this);
    });
}

void TComboBox::WidgetSelected() {
    known_ = ItemIndex();
    Dispatch([this] {
        if (OnSelect) OnSelect(this);
    });
}

std::unique_ptr<TControl> TComboBox::Create(const TControlDescription& entry, TWinControl* parent) {
    return std::make_unique<TComboBox>(parent, std::string(entry.Name));
}

}  // namespace vorsilan
