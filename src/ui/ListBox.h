#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Control.h"
#include "FormDescription.h"
#include "ListItem.h"

namespace vorsilan {

// A list of items of which the user selects one with the mouse or the arrow keys; a double click
// on an item fires OnDblClick. Its item index is -1 (no selection) or the selected item's.
class TListBox : public TWinControl {
public:
    explicit TListBox(TWinControl* parent, std::string name = {});
    // Made from its entry in a stored form, with what the entry gives its kind (TForm).
    static std::unique_ptr<TControl> Create(const TControlDescription& entry, TWinControl* parent);

    const std::vector<TListItem>& Items() const { return items_; }
    // Replaces the items; nothing is selected afterwards.
    void SetItems(std::vector<TListItem> items);
    // The selected item as the widgetset shows it.
    int ItemIndex() const;
    // Selects item index (out of range: none) and shows it.
    void SetItemIndex(int index);

    TNotifyEvent OnDblClick;

    // A reader's selection is the list's selection, which opens nothing: only a double click does.
    bool ReaderSelect(int index) override;

    // For the widgetset: the user double-clicked the selected item.
    void WidgetDoubleClicked();

protected:
    // For an outline list, which makes its window itself.
    TListBox(TControlKind kind, TWinControl* parent, std::string name);

private:
    std::vector<TListItem> items_;
};

// A list box that shows its items as an outline: each indented by its level.
class TOutlineListBox final : public TListBox {
public:
    explicit TOutlineListBox(TWinControl* parent, std::string name = {});
    // Made from its entry in a stored form, with what the entry gives its kind (TForm).
    static std::unique_ptr<TControl> Create(const TControlDescription& entry, TWinControl* parent);
};

}  // namespace vorsilan
