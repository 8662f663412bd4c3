#pragma once

#include <string>
#include <vector>

#include "ListBox.h"

// The part of the seam between the component layer and a widgetset that the lists, the drop-down
// box and modal forms need (the directory chooser's controls); each widgetset defines these
// beside Widgetset.h's, in its ListBox_, ComboBox_ and ModalForm_ files.
namespace vorsilan::widgetset {

// List boxes, plain and outline.
void SetListItems(WidgetHandle* list, const std::vector<TListItem>& items);
int ListItemIndex(const WidgetHandle* list);
void SetListItemIndex(WidgetHandle* list, int index);
void SimulateDoubleClick(WidgetHandle* list, int index);

// Drop-down boxes.
void SetComboItems(WidgetHandle* box, const std::vector<std::string>& items);
int ComboItemIndex(const WidgetHandle* box);
void SetComboItemIndex(WidgetHandle* box, int index);
bool IsDroppedDown(const WidgetHandle* box);
// Closes the open list: taking the item under the cursor (which fires the selection), or not.
void CloseDropDown(WidgetHandle* box, bool pick);
void SimulateSelect(WidgetHandle* box, int index);

// A form shown as a modal dialog over owner (which may be null): a fixed frame without icon,
// minimise and maximise boxes, read as a dialog; the owner takes no input until EndModal, which
// gives it the activation back before the form is hidden.
void BeginModal(WidgetHandle* form, WidgetHandle* owner);
void EndModal(WidgetHandle* form, WidgetHandle* owner);
// The button drawn as the dialog's default one.
void SetDefaultButton(WidgetHandle* button, bool isDefault);
// A label that shows a path: its caption has no mnemonic, and where the widgetset can, a path
// too long for the label is shortened in the middle.
void SetShowsPath(WidgetHandle* label);

}  // namespace vorsilan::widgetset
