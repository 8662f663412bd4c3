#include "RadioGroup.h"

#include <algorithm>

namespace vorsilan {

namespace {
// Button placement uses the designed text height, so that the group looks as designed whatever
// font stands in; the system scales the whole form at other resolutions.
constexpr int kTextHeight = 13;
}  // namespace

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
    group_.setExclusive(true);
}

void TRadioGroup::SetItems(const QStringList& items) {
    int index = ItemIndex();
    qDeleteAll(buttons_);
    buttons_.clear();
    items_ = items;
    for (int i = 0; i < items_.size(); ++i) {
        auto* button = new QRadioButton(items_[i], this);
        button->setObjectName(objectName() + "_item" + QString::number(i));
        group_.addButton(button, i);
        buttons_.append(button);
        button->show();
    }
    ArrangeButtons();
    SetItemIndex(index);
}

void TRadioGroup::SetColumns(int columns) {
    columns_ = std::max(1, columns);
    ArrangeButtons();
}

int TRadioGroup::ItemIndex() const {
    return group_.checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    index = std::clamp(index, -1, static_cast<int>(buttons_.size()) - 1);
    if (index >= 0) {
        buttons_[index]->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = group_.checkedButton()) {
        // An exclusive group refuses to uncheck its last checked button.
        group_.setExclusive(false);
        checked->setChecked(false);
        group_.setExclusive(true);
    }
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    ArrangeButtons();
}

void TRadioGroup::ArrangeButtons() {
    if (buttons_.isEmpty()) return;
    int perColumn = (static_cast<int>(buttons_.size()) + columns_ - 1) / columns_;
    int buttonWidth = (width() - 10) / columns_;
    int room = height() - kTextHeight - 5;
    int buttonHeight = room / perColumn;
    int topMargin = kTextHeight + 1 + (room % perColumn) / 2;
    for (int i = 0; i < buttons_.size(); ++i) {
        int column = i / perColumn, row = i % perColumn;
        buttons_[i]->setGeometry(8 + column * buttonWidth, topMargin + row * buttonHeight,
                                 buttonWidth, buttonHeight);
    }
}

}  // namespace vorsilan
