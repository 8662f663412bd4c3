#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "Control.h"
#include "FormDescription.h"

namespace vorsilan {

class TBitBtn;
class TLabel;

// What a modal form ends with (TForm::ShowModal): the values a button's modalResult takes in a
// stored form; none keeps the form up.
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2;

// A top-level window built from its stored form description: the controls keep their stored
// geometry, follow align and anchors on resize, and the keyboard order is the stored tab order.
// It is shown once, by Show, or modally, by ShowModal.
class TForm : public TWinControl {
public:
    // Creates the window and every control of the description, hidden.
    explicit TForm(const TFormDescription& description);
    ~TForm() override;

    // The control made from the table entry of the slot, as its class; throws std::logic_error
    // for a slot of another stored form, or one whose place holds no control of its class.
    template <typename T>
    T* Bind(TControlSlot<T> slot) const {
        T* control =
            slot.Form == description_ ? dynamic_cast<T*>(TableControl(slot.Index)) : nullptr;
        if (control == nullptr)
            throw std::logic_error("The form has no control at " + std::to_string(slot.Index) +
                                   " of that stored form");
        return control;
    }

    // Runs OnShow under the central error handler, centres the window on the primary screen's
    // work area and makes it visible; the first activation gives the focus to FirstFocus. Does
    // nothing after the first time.
    void Show();
    // Hides the window; closing the application's main form ends the message loop. Asks no
    // question and runs no handler. A modal form is ended instead, as by Cancel (mrCancel).
    void Close();
    // Shows the form as a modal dialog over the application's active form, which takes no input
    // meanwhile, and runs the loop until a modal result is set: by a button that has one, by
    // SetModalResult, or by Close and the close box (mrCancel). Returns that result.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    // Once shown modally, the form keeps a dialog's frame, and a reader hears it as a dialog.
    bool ShownModal() const { return shownModal_; }
    bool ReadAsDialog() const override { return shownModal_; }
    // A result other than mrNone ends the running ShowModal; a form that is not shown modally
    // only keeps it.
    void SetModalResult(int result) { modalResult_ = result; }
    bool Active() const;
    // Brings the shown window to the front and gives it the keyboard.
    void Activate();

    TNotifyEvent OnShow;

    // The client area's size, and the frame's place and size on the screen.
    int ClientWidth() const { return BoundsRect().Width; }
    int ClientHeight() const { return BoundsRect().Height; }
    void SetClientSize(int width, int height);
    TRect FrameBounds() const;
    // The smallest client size the user can resize the window to.
    void SetMinimumClientSize(int width, int height);

    // The keyboard order as things stand now: the stored tab order, each control that can take
    // the focus; a radio group stands for its checked button while it is enabled.
    virtual std::vector<TWinControl*> TabStops() const;
    // The control that takes the focus when the window is first activated, or null.
    virtual TWinControl* FirstFocus() const;
    // The control that has the keyboard focus, or null.
    TWinControl* FocusedControl() const;
    // Tab and Shift+Tab: the next (previous) stop after the focused control, from the first
    // (last) when none has the focus. A focused control that has lost its enabled state gives
    // up the focus instead, so the next Tab starts from the first stop.
    void SelectNext(bool forward);
    void ClearFocus();

    // For the widgetset. Activated: each time the window becomes the active one; the first time
    // the focus goes to FirstFocus, later back to the control that had it when the window was
    // deactivated, as a dialog does.
    void WidgetResized();
    void WidgetActivated();
    void WidgetDeactivated();
    void WidgetCloseRequested();
    // A key pressed at target (null: the window itself), repeated: the key is held down and this
    // is one of its repeats; true when the component layer used it and the widgetset must not
    // handle it natively. A held Enter presses once: its repeats press nothing.
    // Enter and Escape that no control used click the default and the cancel button; without
    // one they press nothing.
    bool WidgetKeyDown(TWinControl* target, TKey key, bool repeated = false);
    // Alt and a letter or digit (either case), for the first control whose caption marks it and
    // whose kind's row says what Alt does there (TAltKey): the focus goes to the control of a
    // label, or to the control itself, which is then clicked, when that control can take it;
    // true when a control took it.
    bool WidgetAltKey(char letter);

private:
    void CentreOnPrimaryScreen();
    TControl* TableControl(int index) const;
    bool Holds(const TControl* control) const;
    // The enabled button that Enter (Default) or Escape (Cancel) clicks, or null.
    TBitBtn* DialogButton(bool isDefault) const;

    // The stored form the form was made from, which its slots name; and every control by its
    // place in the form's table, the form itself first.
    const TFormDescription* description_;
    std::vector<TControl*> tableControls_;

    std::vector<TControl*> tabOrder_;
    bool shown_ = false;
    int modalResult_ = mrNone;
    bool shownModal_ = false;
    bool activated_ = false;
    TWinControl* lastFocus_ = nullptr;  // when the window was last deactivated
};

// The top-left corner that centres a frame of this size on centre (a frame of even size one
// pixel left of, and above, the middle).
TPoint CentredOrigin(const TRect& frame, TPoint centre);

}  // namespace vorsilan
