#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Control.h"
#include "FormDescription.h"

namespace vorsilan {

class TRadioGroup;

// One radio button of a radio group; the group creates, places and owns them.
class TGroupButton final : public TWinControl {
public:
    TGroupButton(TRadioGroup* group, int index);

    int Index() const { return index_; }
    // Whether the widgetset shows the button checked.
    bool Checked() const;
    // Selects the button's item in its group.
    void Click() override;
    // The arrow keys move the check through the group, as a dialog does: to the next (Right,
    // Down) or previous (Left, Up) enabled button, round the end, which takes the focus and is
    // clicked.
    bool KeyDown(TKey key) override;

    TReaderStates ReaderStates() const override { return {.Checked = Checked(), .Default = false}; }

    // For the group.
    void SetChecked(bool checked);
    // For the widgetset: the check the button shows changed, by anything but the group (a
    // reader's Toggle, another program's message; no button checks itself on a click).
    void WidgetCheckChanged();

private:
    TRadioGroup* group_;
    int index_;
};

// A framed group of radio buttons built from a list of items and laid out in columns. Its item
// index is -1 (no selection) or the index of the checked item; setting it clamps to that range.
// Disabling the group greys the buttons and keeps the selection.
class TRadioGroup final : public TWinControl {
public:
    explicit TRadioGroup(TWinControl* parent, std::string name = {});
    // Made from its entry in a stored form, with what the entry gives its kind (TForm).
    static std::unique_ptr<TControl> Create(const TControlDescription& entry, TWinControl* parent);

    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(const std::vector<std::string>& items);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);

    // The radio button of item index, or null.
    TGroupButton* Button(int index) const;
    // The group stands in the keyboard order for its checked button, while that can take it.
    TWinControl* TabStop() override;
    // A button's check changed outside the group: the group's item index follows what the
    // buttons show, and a button that became the checked one runs its click handler as for the
    // user's click.
    void ButtonChanged(TGroupButton* button);

    // The buttons' places for the group's size: the columns share the width, and the rows share
    // the height below the caption's text height.
    void ArrangeControls() override;

private:
    std::vector<std::string> items_;
    std::vector<TGroupButton*> buttons_;
    int columns_ = 1;
    int itemIndex_ = -1;
};

}  // namespace vorsilan
