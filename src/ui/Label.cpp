#include "Label.h"

#include "Widgetset.h"

namespace vorsilan {

char MnemonicOf(std::string_view caption) {
    for (std::size_t at = 0; at + 1 < caption.size(); ++at) {
        if (caption[at] != '&') continue;
        char marked = caption[++at];
        if (marked == '&') continue;  // "&&": a plain "&"
        return marked >= 'a' && marked <= 'z' ? static_cast<char>(marked - 'a' + 'A') : marked;
    }
    return 0;
}

std::string WithoutMnemonic(std::string_view caption) {
    std::string text;
    for (std::size_t at = 0; at < caption.size(); ++at) {
        if (caption[at] == '&' && at + 1 < caption.size()) ++at;
        text += caption[at];
    }
    return text;
}

TLabel::TLabel(TWinControl* parent, std::string name)
    : TControl(TControlKind::Label, parent, std::move(name)) {
    CreateHandle();
}

void TLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    widgetset::SetFocusControl(Handle(), control ? control->Handle() : nullptr);
}

char TLabel::Mnemonic() const {
    return showsPath_ ? 0 : MnemonicOf(Caption());
}

void TLabel::SetShowsPath() {
    showsPath_ = true;
    widgetset::SetShowsPath(Handle());
    SetBounds(DesignBounds());
}

void TLabel::AdjustSize() {
    if (showsPath_) return;
    TRect wanted = widgetset::PreferredBounds(Handle());
    TRect bounds = BoundsRect();
    if (wanted.Width == bounds.Width && wanted.Height == bounds.Height) return;
    bounds.Width = wanted.Width;
    bounds.Height = wanted.Height;
    SetBounds(bounds);
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    AdjustSize();
}

}  // namespace vorsilan
