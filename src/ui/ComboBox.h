#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Control.h"
#include "FormDescription.h"

namespace vorsilan {

// A drop-down list: a box that shows the selected item and, opened, the list to pick one from.
// Its item index is -1 (no selection) or the selected item's. Picking an item from the list,
// even the one already selected, fires OnSelect; so does any other change of the selected item
// but the program's own (SetItemIndex): a reader's selection, another program's message.
class TComboBox final : public TWinControl {
public:
    explicit TComboBox(TWinControl* parent, std::string name = {});
    // Made from its entry in a stored form, with what the entry gives its kind (TForm).
    static std::unique_ptr<TControl> Create(const TControlDescription& entry, TWinControl* parent);

    const std::vector<std::string>& Items() const { return items_; }
    // Replaces the items; nothing is selected afterwards.
    void SetItems(std::vector<std::string> items);
    int ItemIndex() const;
    // Selects item index (out of range: none); fires nothing.
    void SetItemIndex(int index);
    // The selected item's text, or "".
    std::string Text() const;

    TNotifyEvent OnSelect;

    // While the list is open, Enter picks the item under the cursor and Escape closes it, before
    // the form sees either key.
    bool KeyDown(TKey key) override;

    // None: an AT-SPI reader names a drop-down box by its own rule, by its chosen item, and an
    // MSAA one hears it by its label (ReaderName); either way the label's caption is heard with
    // it, and a name of its own would hide the chosen item.
    std::string ReaderOwnName() const override { return {}; }
    std::optional<std::string> ReaderValue() const override { return Text(); }
    // Selects the item as any change of the selection does, once the loop is back: OnSelect may
    // bring up the error box, which the reader's call is not to wait for.
    bool ReaderSelect(int index) override;

    // For the widgetset: the user picked the selected item.
    void WidgetSelected();
    // For the widgetset: the selected item may have changed without a pick; OnSelect fires when
    // it differs from the one the box last had.
    void WidgetIndexChanged();

private:
    std::vector<std::string> items_;
    int known_ = -1;  // the selected item as the box last knew it
};

}  // namespace vorsilan
