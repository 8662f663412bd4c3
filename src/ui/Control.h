#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ControlKind.h"

namespace vorsilan {

// The component layer's interface is the same on every widgetset: text is UTF-8, events are plain
// callbacks, geometry is in logical pixels at 96 dots per inch (a widgetset scales it to the
// device), and nothing here names a toolkit type. Each widgetset implements the few functions of
// Widgetset.h; every rule a user sees is written once, in the portable .cpp files.

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

// A rectangle by its top-left corner and its size.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    // The middle pixel; of an even size, the one left of (above) the middle.
    TPoint Centre() const { return {Left + (Width - 1) / 2, Top + (Height - 1) / 2}; }
    bool operator==(const TRect&) const = default;
};

// Where a control docks in its parent when the parent is resized; alNone keeps it in place.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The edges of the parent whose distance in the form file a control keeps on resize.
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

struct TFont {
    std::string Name;  // the family asked for; a widgetset may stand in a close face
    int Size = 0;      // points; 0 takes the parent's font
    bool operator==(const TFont&) const = default;
};

// The keys the component layer knows by name: the ones its rules and its tests speak of.
enum class TKey {
    Tab,
    BackTab,
    Return,
    Enter,
    Space,
    Escape,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Backspace  // the last: kKeyCount counts to it
};
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(TKey::Backspace) + 1;

// Whether rows is a widgetset's table of keys: one row for every key, each at its key's place (a
// row's Key), so that a key added to TKey does not build until every widgetset reads it both
// ways. For a static_assert beside the table.
template <typename Row, std::size_t Count>
constexpr bool IsKeyTable(const Row (&rows)[Count]) {
    return HasOneRowEach(rows, &Row::Key, kKeyCount);
}

// How the focus comes to a control: the program gives it, or the user moves it there by the
// keyboard (Tab, an arrow key, Alt and a label's letter), which a widgetset may show by a focus
// cue. Neither selects an edit's text.
enum class TFocusCause { Program, Keyboard };

class TObject {
public:
    virtual ~TObject() = default;
};

// A handler bound to an event; Sender is the control the event happened to.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TForm;
class TWinControl;
struct WidgetHandle;  // the widgetset's own window for one control

// A control: geometry, caption, font, enabled and visible state, and its place in its parent.
// Its window is the widgetset's; the control holds the state that the rules need and hands each
// change on.
class TControl : public TObject {
public:
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    ~TControl() override;

    TControlKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    TWinControl* Parent() const { return parent_; }
    // The form the control sits on; a form is its own.
    TForm* Form() const { return form_; }

    // The geometry as the widgetset shows it, relative to the parent's top-left corner.
    TRect BoundsRect() const;
    // Places the control; a control with children arranges them for its new size.
    void SetBounds(const TRect& bounds);
    // The geometry of the stored form: the reference that align and anchors keep.
    const TRect& DesignBounds() const { return design_; }
    void SetDesignBounds(const TRect& bounds);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // The caption a stored form's entry gives; a kind whose entry's caption is something else
    // (an edit's text, which its Create sets) keeps its own.
    virtual void SetStoredCaption(const std::string& caption) { SetCaption(caption); }

    // The control's own font, and the one it shows: its own, or else its parent's.
    const TFont& OwnFont() const { return font_; }
    TFont Font() const;
    void SetFont(const TFont& font);

    // The control's own Enabled property.
    bool Enabled() const { return enabled_; }
    // Disabling a control that has the focus, or holds the control that has it, leaves the
    // form without a focused control.
    void SetEnabled(bool enabled);
    // Enabled, and so is every parent: whether the user can work it.
    bool IsEnabled() const;
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Visible, every parent visible, and the form shown: as the widgetset says.
    bool IsShowing() const;

    // The accessible name and description the stored form gives the control, or the program
    // sets; what a reader then hears of them is ReaderOwnName's and ReaderName's.
    const std::string& AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(const std::string& name);
    const std::string& AccessibleDescription() const { return accessibleDescription_; }
    void SetAccessibleDescription(const std::string& description);
    // The name of its own that a reader is given: the accessible name, unless the kind leaves
    // the naming to the reader's own rule (a drop-down box). Without one a reader names the
    // control by its shown caption, and a control that draws none by the label whose focus
    // control it is.
    virtual std::string ReaderOwnName() const { return accessibleName_; }
    // The name a reader hears, for a reader that has no rule of its own (MSAA): the name of its
    // own; else the caption as shown; else, for a control that draws none, the caption of the
    // label naming it (whose mnemonic focuses it), as Windows' own objects name a control by
    // its label.
    std::string ReaderName() const;
    // The caption as the control draws it, and so as ReaderName gives it: without the '&' that
    // marks a mnemonic where the kind underlines one; empty for a kind that draws no caption.
    virtual std::string ShownCaption() const;
    // The control this one names for a reader, whose mnemonic it focuses (a label's focus
    // control); none for the other kinds.
    virtual const TWinControl* NamedControl() const { return nullptr; }

    // The letter Alt takes with it to the control (what it does there is its kind's TAltKey):
    // the one its caption marks, where its kind underlines one; 0 for none.
    virtual char Mnemonic() const;

    // What a reader hears of the control and may do with it, decided here; each widgetset's
    // reader only says it in its toolkit's words. The role is the kind's, which each widgetset's
    // row names, but where the control is heard as a dialog (a form shown modally).
    virtual bool ReadAsDialog() const { return false; }
    // The value: an edit's text, a drop-down box's chosen item; none for the other kinds.
    virtual std::optional<std::string> ReaderValue() const { return std::nullopt; }
    // The states beyond enabled, shown and focused.
    struct TReaderStates {
        bool Checked = false;  // a radio button's check
        bool Default = false;  // the button Enter presses
    };
    virtual TReaderStates ReaderStates() const { return {}; }
    // Whether a reader may take the kind's default action, which clicks it ("Press" a button,
    // "Check" a radio button, as each widgetset's row names it): never on a disabled control.
    bool HasReaderDefaultAction() const;
    // Takes it as the user's click, once the loop is back: the reader's call returns first, since
    // a button may open a modal form. False when there is none.
    bool DoReaderDefaultAction();
    // A reader selects item index of a list or a drop-down box, as any other change of its
    // selection does (TListBox, TComboBox); false for other kinds and an index out of range.
    virtual bool ReaderSelect(int /*index*/) { return false; }
    // A reader gives the control the focus; false when it cannot take it.
    virtual bool ReaderFocus() { return false; }

    // Fired when the user clicks the control (or presses it by the keyboard, for a button).
    TNotifyEvent OnClick;
    // Fires OnClick, as the program does it; a disabled control does not click.
    virtual void Click();

    // For the widgetset.
    WidgetHandle* Handle() const { return handle_; }
    // Whether the program is changing the control's widget itself (TOwnChange), or its parent's:
    // what the widget reports meanwhile is no change from outside and fires nothing.
    bool InOwnChange() const;
    // The user clicked the control: runs Click under the central error handler.
    void WidgetClicked();
    // The font the control is drawn in has changed (known to a widgetset only once it draws).
    virtual void WidgetFontChanged() {}

protected:
    TControl(TControlKind kind, TWinControl* parent, std::string name);
    // Builds the widgetset's window and gives it the control's state. Called by the last
    // constructor of each concrete class, so the window reports only to whole objects.
    void CreateHandle();
    // Hands the effective enabled state (and the font, for FontChanged) to the windows of the
    // control and of everything inside it.
    virtual void EnabledChanged();
    virtual void FontChanged();
    virtual void CaptionChanged() {}
    // For a form's construction: it is its own form, and hidden before its window exists.
    void SetForm(TForm* form) { form_ = form; }
    void SetVisibleState(bool visible) { visible_ = visible; }
    void SetDesignBoundsOnly(const TRect& bounds) { design_ = bounds; }
    // Runs handler under the central error handler, as every event that comes from the user does;
    // with no application there is none, which is the caller's error (std::logic_error).
    static void Dispatch(const std::function<void()>& handler);
    // Runs call from the loop once it gets there, unless the control has gone by then.
    void Later(std::function<void()> call);

private:
    friend class TWinControl;
    friend class TOwnChange;

    TControlKind kind_;
    std::string name_;
    TWinControl* parent_;
    TForm* form_;
    WidgetHandle* handle_ = nullptr;
    TRect design_;
    TAlign align_ = TAlign::alNone;
    TAnchors anchors_ = akLeft | akTop;
    std::string caption_;
    TFont font_;
    bool enabled_ = true;
    bool visible_ = true;
    std::string accessibleName_;
    std::string accessibleDescription_;
    // Expires with the control, for the calls it queues (Later).
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    int ownChanges_ = 0;  // the TOwnChange marks on the control now
};

// The one mark of the program's own change of a widget, by the component layer and the
// widgetsets alike: while it lasts, what the widgets it covers report is the program's doing, not
// a change from outside (the user, a reader, another program), and fires nothing. It covers one
// control and everything inside it (a group setting its buttons' checks), or every control (a
// widgetset making or destroying windows, which may report on others). The mark is taken off
// again even when the change throws.
class TOwnChange {
public:
    explicit TOwnChange(TControl& control) : control_(&control) { ++control.ownChanges_; }
    struct TEveryControl {};
    static constexpr TEveryControl EveryControl{};
    explicit TOwnChange(TEveryControl);
    TOwnChange(const TOwnChange&) = delete;
    TOwnChange& operator=(const TOwnChange&) = delete;
    ~TOwnChange();

private:
    TControl* control_;  // null: every control
};

// A control that can hold others and can take the keyboard focus.
class TWinControl : public TControl {
public:
    ~TWinControl() override;

    // The controls inside, in the order they were created.
    const std::vector<TControl*>& Controls() const { return children_; }
    // Every control inside, at any depth, parents before their children: the one walk over them.
    std::vector<TControl*> AllControls() const;
    // Takes ownership of a control created with this one as its parent.
    template <typename T>
    T* Adopt(std::unique_ptr<T> control) {
        T* raw = control.get();
        owned_.push_back(std::move(control));
        return raw;
    }
    // Destroys a control this one owns.
    void DestroyControl(TControl* control);

    // Whether a Tab may stop here: the control is one that takes the focus (SetTabStop), and it
    // is enabled and showing.
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
    bool CanFocus() const;
    // The control that takes the keyboard order's stop where this one is in it: itself when it
    // can take the focus, else none (a radio group: its checked button).
    virtual TWinControl* TabStop() { return CanFocus() ? this : nullptr; }
    // The focus came by the keyboard's order or the form's first activation (an edit selects
    // its whole text then).
    virtual void FocusEntered() {}
    // Gives the control the keyboard focus (nothing when it cannot take it).
    void SetFocus(TFocusCause cause = TFocusCause::Program);
    bool ReaderFocus() override;

    // A key pressed while the control has the focus; true when the control used it. The form
    // asks this before its own keys (Tab) and before the widgetset's native handling.
    virtual bool KeyDown(TKey key);

    // Places the children by their align and anchors for the control's current size.
    virtual void ArrangeControls();

protected:
    TWinControl(TControlKind kind, TWinControl* parent, std::string name);
    void EnabledChanged() override;
    void FontChanged() override;

private:
    friend class TControl;

    std::vector<TControl*> children_;
    std::vector<std::unique_ptr<TControl>> owned_;
    bool tabStop_ = true;
};

}  // namespace vorsilan
