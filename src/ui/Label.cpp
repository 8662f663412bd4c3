/*
 * Fits a caption's control to its text: a new caption or font leads to AdjustSize, which takes the
 * wanted size from the widgetset. SetShowsPath ends this for good, and from then on the caption is
 * used literally.
 */
#include "Label.h"

#include "Widgetset.h"

namespace vorsilan {

TLabel::TLabel(TWinControl* parent, std::string name)
    : TControl(TControlKind::Label, parent, std::move(name)) {
    CreateHandle();
}

void TLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    widgetset::SetFocusControl(Handle(), control ? control->Handle() : nullptr);
}

char TLabel::Mnemonic() const {
    return showsPath_ ? 0 : TControl::Mnemonic();
}

std::string TLabel::ShownCaption() const {
    return showsPath_ ? Caption() : TControl::ShownCaption();
}

void TLabel::SetShowsPath() {
    showsPath_ = true;
    widgetset::SetShowsPath(Handle());
    // Undoes any fit made so far; with the flag already set, AdjustSize leaves these bounds alone.
    SetBounds(DesignBounds());
}

void TLabel::AdjustSize() {
    if (showsPath_) return;
    TRect wanted = widgetset::PreferredBounds(Handle());
    TRect bounds = BoundsRect();
    // A fit that would change nothing stops here, without setting the bounds again.
    if (wanted.Width == bounds.Width && wanted.Height == bounds.Height) return;
    bounds.Width = wanted.Width;
    bounds.Height = wanted.Height;
    SetBounds(bounds);
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    AdjustSize();
}

std::unique_ptr<TControl> TLabel::Create(const TControlDescription& entry, TWinControl* parent) {
    return std::make_unique<TLabel>(parent, std::string(entry.Name));
}

}  // namespace vorsilan
