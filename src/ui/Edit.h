#pragma once

#include <memory>

#include "Control.h"
#include "FormDescription.h"

namespace vorsilan {

// A single-line edit. Its change event fires once for every real change of the text, by the
// user or by the program, before the assignment returns; assigning the text it already has
// (compared case-sensitively) fires nothing.
class TEdit final : public TWinControl {
public:
    explicit TEdit(TWinControl* parent, std::string name = {});
    // Made from its entry in a stored form, with what the entry gives its kind (TForm).
    static std::unique_ptr<TControl> Create(const TControlDescription& entry, TWinControl* parent);

    // The text as the edit holds it now.
    std::string Text() const;
    // A change fires OnChange once, before this returns; an error it raises reaches the caller.
    void SetText(const std::string& text);
    void SelectAll();
    std::string SelText() const;

    TNotifyEvent OnChange;

    void SetStoredCaption(const std::string& /*caption*/) override {}
    // Entered by the keyboard, the edit has its whole text selected.
    void FocusEntered() override { SelectAll(); }
    std::optional<std::string> ReaderValue() const override { return Text(); }

    // For the widgetset: the text may have changed (by the user or by SetText).
    void WidgetTextChanged();

private:
    void NoteText(bool byUser);

    std::string last_;
};

}  // namespace vorsilan
