/*
 * Builds a live window from a stored description, then runs its showing, its modal loop and its
 * keyboard focus. The constructor works in table order and keeps each control at its entry's
 * index, so that parents, label targets, tab stops and slots are all found by the same number.
 * After that the widgetset reports resizing, activation, closing and keys, and the form answers
 * them through its tab stops, its buttons and the modal result. A modal run ends only through that
 * result: whatever closes the form sets it, and the waiting loop sees it.
 */
#include "Form.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Application.h"
// Every kind's class, whose Create the kinds' rows name (CreateControl).
#include "BitBtn.h"
#include "ComboBox.h"
#include "Edit.h"
#include "Label.h"
#include "ListBox.h"
#include "Panel.h"
#include "RadioGroup.h"
#include "SpeedButton.h"
#include "Widgetset.h"
#include "platform/TextUtil.h"

namespace vorsilan {

namespace {

// A control of a kind made from an entry of its own, by its class; a stored form's entry makes
// no control of the other kinds.
template <typename T, TControlKind kind>
std::unique_ptr<TControl> CreateFromEntry(const TControlDescription& description,
                                          TWinControl* parent) {
    // Decided at compile time from the template's kind, so the branch not taken is never
    // instantiated: a class whose row says StoredForm or Parent needs no static Create. An
    // ordinary if would demand one.
    if constexpr (Traits(kind).MadeFrom == TMadeFrom::Entry)
        return T::Create(description, parent);
    else
        throw std::logic_error("A stored form makes no " +
                               std::string(Traits(description.Kind).ClassName) + ": " +
                               std::string(description.Name));
}

// Each kind's class makes it from its entry, by the kind's row.
std::unique_ptr<TControl> CreateControl(const TControlDescription& description,
                                        TWinControl* parent) {
    // Each row becomes one case: KIND(Edit, TEdit, ...) gives case TControlKind::Edit, which calls
    // CreateFromEntry for TEdit. The rest of the row is dropped here.
    switch (description.Kind) {
#define VORSILAN_KIND_CREATE(kind, cls, ...) \
    case TControlKind::kind: return CreateFromEntry<cls, TControlKind::kind>(description, parent);
        VORSILAN_CONTROL_KINDS(VORSILAN_KIND_CREATE)
#undef VORSILAN_KIND_CREATE
    }
    // Reached only with a value outside the enumeration, since each case returns or throws. Such a
    // value has no row to take a class name from, so the message gives the number.
    throw std::logic_error("A stored form makes no control of kind " +
                           std::to_string(static_cast<int>(description.Kind)));
}

// What every control takes from its description, once it exists.
void ApplyCommon(TControl& control, const TControlDescription& description) {
    control.SetAnchors(description.Anchors);
    control.SetAlign(description.Align);
    control.SetDesignBounds(description.Bounds);
    // A label sizes itself to its caption from here, keeping the corner the form file gives it.
    if (!description.FontName.empty())
        control.SetFont({std::string(description.FontName), description.FontSize});
    // Virtual, so a kind can treat the stored caption its own way: an edit ignores it, as its
    // Create has already taken the caption for its text.
    control.SetStoredCaption(std::string(description.Caption));
    if (!description.AccessibleName.empty())
        control.SetAccessibleName(std::string(description.AccessibleName));
    if (!description.AccessibleDescription.empty())
        control.SetAccessibleDescription(std::string(description.AccessibleDescription));
}

}  // namespace

// Only the description's address is kept, and Bind compares it with the slot's, so a slot of an
// equal copy would not match. The name is read before the body's check runs, hence its own test
// for an empty table.
TForm::TForm(const TFormDescription& description)
    : TWinControl(
          TControlKind::Form, nullptr,
          description.Controls.empty() ? std::string() : std::string(description.Controls[0].Name)),
      description_(&description) {
    if (description.Controls.empty() || description.Controls[0].Kind != TControlKind::Form)
        throw std::logic_error("A stored form without its form");
    SetForm(this);
    SetVisibleState(false);
    CreateHandle();
    const TControlDescription& self = description.Controls[0];
    SetFont({std::string(self.FontName), self.FontSize});
    SetCaption(std::string(self.Caption));
    // The position in the form file is not used: the form is centred when it is shown.
    TRect client{0, 0, self.Bounds.Width, self.Bounds.Height};
    SetDesignBoundsOnly(client);
    SetClientSize(client.Width, client.Height);

    // The form takes place 0, so that entry i lands at index i and a Parent of 0 means the form.
    tableControls_.push_back(this);
    for (std::size_t i = 1; i < description.Controls.size(); ++i) {
        const TControlDescription& entry = description.Controls[i];
        // Only controls already made can be found, so a parent's entry has to come before its
        // children's. Entry 3 naming parent 5 gets null, as just three places are filled by then,
        // and so does a parent that cannot hold controls.
        auto* parent = dynamic_cast<TWinControl*>(TableControl(entry.Parent));
        if (parent == nullptr) throw std::logic_error("No parent for " + std::string(entry.Name));
        TControl* control = Adopt(CreateControl(entry, parent));
        ApplyCommon(*control, entry);
        tableControls_.push_back(control);
    }
    // A second pass, because a label may name a control that comes after it in the table. A
    // negative index means the entry names none.
    for (std::size_t i = 1; i < description.Controls.size(); ++i) {
        const TControlDescription& entry = description.Controls[i];
        if (entry.FocusControl < 0) continue;
        auto* label = dynamic_cast<TLabel*>(tableControls_[i]);
        auto* control = dynamic_cast<TWinControl*>(TableControl(entry.FocusControl));
        if (label == nullptr || control == nullptr || control == this)
            throw std::logic_error("No focus control for " + std::string(entry.Name));
        label->SetFocusControl(control);
    }
    // A control that cannot take the focus is accepted here and left out by TabStops; a bad index
    // or the form itself is an error.
    for (int index : description.TabOrder) {
        TControl* control = TableControl(index);
        if (control == nullptr || control == this)
            throw std::logic_error("A tab stop of no control: " + std::to_string(index));
        tabOrder_.push_back(control);
    }
    ArrangeControls();
}

TForm::~TForm() = default;

TControl* TForm::TableControl(int index) const {
    return index >= 0 && index < static_cast<int>(tableControls_.size()) ? tableControls_[index]
                                                                         : nullptr;
}

// The first match in the order of AllControls wins. A disabled button is passed over, so a later
// enabled one can still answer the key.
TBitBtn* TForm::DialogButton(bool isDefault) const {
    for (TControl* control : AllControls())
        if (auto* button = dynamic_cast<TBitBtn*>(control))
            if ((isDefault ? button->Default() : button->Cancel()) && button->IsEnabled())
                return button;
    return nullptr;
}

// Compares addresses and never looks inside control, so it can be asked about a pointer whose
// control is already destroyed.
bool TForm::Holds(const TControl* control) const {
    std::vector<TControl*> all = AllControls();
    return std::find(all.begin(), all.end(), control) != all.end();
}

void TForm::Show() {
    if (shown_) return;
    // Set before the handler runs, so that a Show called from OnShow returns at once.
    shown_ = true;
    if (OnShow) Dispatch([this] { OnShow(this); });
    // The frame is placed around this position; once the window is framed, the first
    // activation centres the frame itself.
    CentreOnPrimaryScreen();
    SetVisible(true);
}

void TForm::Close() {
    // A modal form is not hidden here: hiding it now would leave ShowModal's loop still waiting
    // for a result.
    if (Application && Application->ModalForm() == this) {
        SetModalResult(mrCancel);  // ShowModal hides it
        return;
    }
    SetVisible(false);
    if (Application && Application->MainForm() == this) Application->Terminate();
}

int TForm::ShowModal() {
    TForm* owner = Application ? Application->ActiveForm() : nullptr;
    WidgetHandle* ownerHandle = owner && owner->IsShowing() ? owner->Handle() : nullptr;
    // Clears the result of an earlier run, which would end this one at once. It comes before Show,
    // so a result set in OnShow is kept and the loop below never starts.
    modalResult_ = mrNone;
    shownModal_ = true;
    widgetset::BeginModal(Handle(), ownerHandle);
    // The modal frame has other borders than the one the form was made with.
    SetClientSize(DesignBounds().Width, DesignBounds().Height);
    if (Application) Application->BeginModal(this);
    // Show does nothing a second time, so a form shown before is centred and made visible here,
    // without another OnShow.
    if (shown_) {
        CentreOnPrimaryScreen();
        SetVisible(true);
    } else {
        Show();
    }
    // Tested by the loop as well as by the message pump, so a pump that returns before there is a
    // result is simply started again.
    auto ended = [this] { return modalResult_ != mrNone; };
    while (!ended()) widgetset::ProcessMessagesUntil(ended, 60 * 60 * 1000);
    if (Application) Application->EndModal(this);
    // Takes the owner found at the start, the one BeginModal was given, rather than asking again
    // which form is active.
    widgetset::EndModal(Handle(), ownerHandle);
    SetVisibleState(false);
    return modalResult_;
}

bool TForm::Active() const {
    return widgetset::IsActive(Handle());
}

void TForm::Activate() {
    if (IsShowing()) widgetset::Activate(Handle());
}

void TForm::SetClientSize(int width, int height) {
    TRect bounds = BoundsRect();
    bounds.Width = width;
    bounds.Height = height;
    SetBounds(bounds);
}

TRect TForm::FrameBounds() const {
    return widgetset::FrameBounds(Handle());
}

void TForm::SetMinimumClientSize(int width, int height) {
    widgetset::SetMinimumClientSize(Handle(), width, height);
}

// Worked out afresh on each call, because enabled and checked states change. The list holds no
// null, so callers use its entries unchecked.
std::vector<TWinControl*> TForm::TabStops() const {
    std::vector<TWinControl*> stops;
    for (TControl* control : tabOrder_)
        if (auto* focusable = dynamic_cast<TWinControl*>(control))
            if (TWinControl* stop = focusable->TabStop()) stops.push_back(stop);
    return stops;
}

TWinControl* TForm::FirstFocus() const {
    std::vector<TWinControl*> stops = TabStops();
    return stops.empty() ? nullptr : stops.front();
}

TWinControl* TForm::FocusedControl() const {
    return widgetset::FocusedControl(Handle());
}

void TForm::SelectNext(bool forward) {
    TWinControl* current = FocusedControl();
    // A control that lost its enabled state while it had the focus leaves the window without
    // one, rather than handing the focus on.
    if (current && !current->IsEnabled()) {
        ClearFocus();
        return;
    }
    std::vector<TWinControl*> stops = TabStops();
    if (stops.empty()) return;
    // The search fails when nothing, or a control outside the list, has the focus. Otherwise the
    // step wraps: with four stops, back from 0 is (0 + 3) % 4 = 3, and forward from 3 is (3 + 1) %
    // 4 = 0. Adding the size less one avoids taking 1 from an unsigned 0.
    auto at = std::find(stops.begin(), stops.end(), current);
    std::size_t target;
    if (at == stops.end())
        target = forward ? 0 : stops.size() - 1;
    else
        target = (static_cast<std::size_t>(at - stops.begin()) + (forward ? 1 : stops.size() - 1)) %
                 stops.size();
    stops[target]->SetFocus(TFocusCause::Keyboard);
    stops[target]->FocusEntered();
}

void TForm::ClearFocus() {
    widgetset::ClearFocus(Handle());
}

void TForm::WidgetResized() {
    ArrangeControls();
}

void TForm::WidgetActivated() {
    if (activated_) {
        // A control destroyed or disabled meanwhile is not given the focus.
        TWinControl* last = std::exchange(lastFocus_, nullptr);
        // Holds has to come first: the other tests look inside the control, which may be gone.
        // FocusEntered is not called, so returning to the window does not by itself select an
        // edit's text.
        if (last && Holds(last) && last->IsEnabled() && last->IsShowing()) last->SetFocus();
        return;
    }
    activated_ = true;
    if (FrameBounds() != BoundsRect()) CentreOnPrimaryScreen();
    if (TWinControl* first = FirstFocus()) {
        first->SetFocus();
        first->FocusEntered();
    }
}

void TForm::WidgetDeactivated() {
    if (activated_) lastFocus_ = FocusedControl();
}

void TForm::WidgetCloseRequested() {
    Close();
}

bool TForm::WidgetKeyDown(TWinControl* target, TKey key, bool repeated) {
    // Repeats are stopped before the target sees them, and reported as used so that the toolkit
    // does not act on them either.
    if (repeated && (key == TKey::Return || key == TKey::Enter)) return true;
    bool used = false;
    Dispatch([&] {
        if (target && target->KeyDown(key)) {
            used = true;
            return;
        }
        switch (key) {
            case TKey::Tab:
            case TKey::BackTab:
                SelectNext(key == TKey::Tab);
                used = true;
                break;
            // The form previews no keys: Enter and Escape that no control used go to the default
            // and the cancel button, and press nothing where the form has none.
            case TKey::Return:
            case TKey::Enter:
            case TKey::Escape:
                if (TBitBtn* button = DialogButton(key != TKey::Escape)) button->Click();
                // Used even when no button was found, which keeps the widgetset from handling the
                // key natively.
                used = true;
                break;
            default: break;
        }
    });
    return used;
}

bool TForm::WidgetAltKey(char letter) {
    letter = AsciiUpper(letter);
    for (TControl* control : AllControls()) {
        TAltKey does = Traits(control->Kind()).AltKey;
        if (does == TAltKey::None || control->Mnemonic() != letter) continue;
        // A label's row guarantees its class.
        TWinControl* target = does == TAltKey::FocusesItsControl
                                  ? static_cast<TLabel*>(control)->FocusControl()
                                  : dynamic_cast<TWinControl*>(control);
        // A label without a control lets the search go on to a later caption with the same letter,
        // while a target that cannot take the focus ends it.
        if (!target) continue;
        if (!target->CanFocus()) return false;
        target->SetFocus(TFocusCause::Keyboard);
        if (does == TAltKey::Clicks) target->WidgetClicked();
        return true;
    }
    return false;
}

// With the centre at 500, a width of 101 gives 500 - 50 = 450 and covers 450 to 550; a width of
// 100 gives 500 - 49 = 451 and covers 451 to 550.
TPoint CentredOrigin(const TRect& frame, TPoint centre) {
    return {centre.X - (frame.Width - 1) / 2, centre.Y - (frame.Height - 1) / 2};
}

// Measures the frame, not the client area, so that borders and title bar count towards the
// centring.
void TForm::CentreOnPrimaryScreen() {
    TPoint origin = CentredOrigin(FrameBounds(), widgetset::PrimaryWorkArea().Centre());
    widgetset::MoveFrameTo(Handle(), origin);
}

}  // namespace vorsilan
