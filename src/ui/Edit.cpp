#include "Edit.h"

#include "Widgetset.h"

namespace vorsilan {

TEdit::TEdit(TWinControl* parent, std::string name)
    : TWinControl(TControlKind::Edit, parent, std::move(name)) {
    CreateHandle();
    last_ = Text();
}

std::string TEdit::Text() const {
    return widgetset::EditText(Handle());
}

void TEdit::SetText(const std::string& text) {
    if (text == Text()) return;
    // The widgetset reports its own change while the text is set; the event fires here instead,
    // outside the central error handler, so that an error reaches the code that set the text.
    {
        TOwnChange own(*this);
        widgetset::SetEditText(Handle(), text);
    }
    NoteText(false);
}

void TEdit::SelectAll() {
    widgetset::SelectAll(Handle());
}

std::string TEdit::SelText() const {
    return widgetset::SelectedText(Handle());
}

void TEdit::WidgetTextChanged() {
    if (!InOwnChange()) NoteText(true);
}

void TEdit::NoteText(bool byUser) {
    std::string now = Text();
    if (now == last_) return;
    last_ = std::move(now);
    if (!OnChange) return;
    if (byUser)
        Dispatch([this] { OnChange(this); });
    else
        OnChange(this);
}

// An edit's caption in its entry is its text.
std::unique_ptr<TControl> TEdit::Create(const TControlDescription& entry, TWinControl* parent) {
    auto edit = std::make_unique<TEdit>(parent, std::string(entry.Name));
    edit->SetText(std::string(entry.Caption));
    return edit;
}

}  // namespace vorsilan
