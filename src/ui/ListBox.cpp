/*
 * Holds a list's items in the component while the selection stays in the widgetset, which is asked
 * for it on each read. Both kinds of list share this code and differ in the control kind their
 * constructors pass on.
 */
#include "ListBox.h"

#include "Widgetset.h"

namespace vorsilan {

TListBox::TListBox(TWinControl* parent, std::string name)
    : TListBox(TControlKind::ListBox, parent, std::move(name)) {
    CreateHandle();
}

// Creates no handle: each public constructor does that itself after this one, so an outline list's
// window is made once, with its own kind.
TListBox::TListBox(TControlKind kind, TWinControl* parent, std::string name)
    : TWinControl(kind, parent, std::move(name)) {}

void TListBox::SetItems(std::vector<TListItem> items) {
    items_ = std::move(items);
    widgetset::SetListItems(Handle(), items_);
}

int TListBox::ItemIndex() const {
    return widgetset::ItemIndex(Handle());
}

void TListBox::SetItemIndex(int index) {
    widgetset::SetItemIndex(Handle(),
                            index >= 0 && index < static_cast<int>(items_.size()) ? index : -1);
}

// Unlike SetItemIndex, an index out of range is refused and leaves the selection as it was.
bool TListBox::ReaderSelect(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return false;
    SetItemIndex(index);
    return true;
}

void TListBox::WidgetDoubleClicked() {
    Dispatch([this] {
        if (OnDblClick) OnDblClick(this);
    });
}

TOutlineListBox::TOutlineListBox(TWinControl* parent, std::string name)
    : TListBox(TControlKind::OutlineListBox, parent, std::move(name)) {
    CreateHandle();
}

std::unique_ptr<TControl> TListBox::Create(const TControlDescription& entry, TWinControl* parent) {
    return std::make_unique<TListBox>(parent, std::string(entry.Name));
}

std::unique_ptr<TControl> TOutlineListBox::Create(const TControlDescription& entry,
                                                  TWinControl* parent) {
    return std::make_unique<TOutlineListBox>(parent, std::string(entry.Name));
}

}  // namespace vorsilan
