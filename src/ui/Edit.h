#pragma once

#include "Control.h"

namespace vorsilan {

// A single-line edit. Its change event fires once for every real change of the text, by the
// user or by the program, before the assignment returns; assigning the text it already has
// (compared case-sensitively) fires nothing.
class TEdit final : public TWinControl {
public:
    explicit TEdit(TWinControl* parent, std::string name = {});

    // The text as the edit holds it now.
    std::string Text() const;
    // A change fires OnChange once, before this returns; an error it raises reaches the caller.
    void SetText(const std::string& text);
    void SelectAll();
    std::string SelText() const;

    TNotifyEvent OnChange;

    std::optional<std::string> ReaderValue() const override { return Text(); }

    // For the widgetset: the text may have changed (by the user or by SetText).
    void WidgetTextChanged();

private:
    void NoteText(bool byUser);

    std::string last_;
    bool setting_ = false;
};

}  // namespace vorsilan
