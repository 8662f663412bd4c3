#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Control.h"
#include "FormDescription.h"
#include "ListItem.h"

// The seam between the component layer and a widgetset: the functions every widgetset
// (src/ui/qt/, src/ui/win32/) defines, chosen at link time. The component classes call them and
// nothing else of the toolkit; the widgetset reports the toolkit's events back through the
// classes' Widget...() functions and decides no rule of its own. Geometry is in logical pixels at
// 96 dots per inch, text UTF-8.
namespace vorsilan::widgetset {

// The application and its loop.
void Initialize();  // brings the toolkit up; again later, nothing
void Finalize();    // after the last form has gone: takes down what Initialize brought up
void RunLoop();     // until Terminate
void Terminate();
void ProcessMessages();
bool ProcessMessagesUntil(const std::function<bool()>& done, int timeoutMs);
void QueueCall(std::function<void()> call);
// The primary screen's work area (without task bars), in logical pixels.
TRect PrimaryWorkArea();
// A modal box with a stop icon and one OK button, over owner (which may be null or not shown).
void ShowErrorBox(TForm* owner, const std::string& caption, const std::string& text);

// Every control. CreateHandle builds the window for control.Kind() inside the parent's window
// (a form: a top-level window, hidden); the component layer then sets each property. After
// DestroyHandle has begun, the window reports nothing more.
WidgetHandle* CreateHandle(TControl& control);
void DestroyHandle(WidgetHandle* handle);
// Relative to the parent; a form's bounds are its client area, on the screen.
void SetBounds(WidgetHandle* handle, const TRect& bounds);
TRect Bounds(const WidgetHandle* handle);
void SetCaption(WidgetHandle* handle, const std::string& caption);
void SetFont(WidgetHandle* handle, const TFont& font);
// The effective state: the component layer passes it down to every window itself.
void SetEnabled(WidgetHandle* handle, bool enabled);
void SetVisible(WidgetHandle* handle, bool visible);
bool IsShowing(const WidgetHandle* handle);
void SetAccessibleText(WidgetHandle* handle, const std::string& name,
                       const std::string& description);
// The size the control needs for its caption in its font (labels).
TRect PreferredBounds(const WidgetHandle* handle);
void SetFocus(WidgetHandle* handle, TFocusCause cause);

// Forms.
TRect FrameBounds(const WidgetHandle* form);
void MoveFrameTo(WidgetHandle* form, TPoint topLeft);
void SetMinimumClientSize(WidgetHandle* form, int width, int height);
bool IsActive(const WidgetHandle* form);
void Activate(WidgetHandle* form);
// The control of this form that has the keyboard focus, or null.
TWinControl* FocusedControl(const WidgetHandle* form);
void ClearFocus(WidgetHandle* form);
// A form shown as a modal dialog over owner (which may be null): a fixed frame without icon,
// minimise and maximise boxes, read as a dialog; the owner takes no input until EndModal, which
// gives it the activation back before the form is hidden.
void BeginModal(WidgetHandle* form, WidgetHandle* owner);
void EndModal(WidgetHandle* form, WidgetHandle* owner);

// Panels, labels, edits, radio buttons, bitmap buttons.
void SetBevel(WidgetHandle* panel, TBevelCut outer);
void SetFocusControl(WidgetHandle* label, WidgetHandle* control);
// A label that shows a path: its caption has no mnemonic, and where the widgetset can, a path
// too long for the label is shortened in the middle.
void SetShowsPath(WidgetHandle* label);
// A control's state as its window shows it, by its kind's row in the widgetset's table: an
// edit's text, a radio button's check, a list's or drop-down box's selected item (-1 for none).
// Asking a kind for a state its row has not raises std::logic_error.
std::string EditText(const WidgetHandle* edit);
void SetEditText(WidgetHandle* edit, const std::string& text);
bool IsChecked(const WidgetHandle* button);
void SetChecked(WidgetHandle* button, bool checked);
int ItemIndex(const WidgetHandle* list);
void SetItemIndex(WidgetHandle* list, int index);
void SelectAll(WidgetHandle* edit);
std::string SelectedText(const WidgetHandle* edit);
void SetGlyph(WidgetHandle* button, const std::string& glyph);
// The button drawn as the dialog's default one.
void SetDefaultButton(WidgetHandle* button, bool isDefault);

// List boxes, plain and outline.
void SetListItems(WidgetHandle* list, const std::vector<TListItem>& items);

// Drop-down boxes.
void SetComboItems(WidgetHandle* box, const std::vector<std::string>& items);
bool IsDroppedDown(const WidgetHandle* box);
// Closes the open list: taking the item under the cursor (which fires the selection), or not.
void CloseDropDown(WidgetHandle* box, bool pick);

}  // namespace vorsilan::widgetset
