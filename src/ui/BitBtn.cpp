#include "BitBtn.h"

#include "Form.h"
#include "Widgetset.h"

namespace vorsilan {

TBitBtn::TBitBtn(TWinControl* parent, std::string name)
    : TWinControl(TControlKind::BitBtn, parent, std::move(name)) {
    CreateHandle();
}

void TBitBtn::SetGlyph(const std::string& glyph) {
    glyph_ = glyph;
    widgetset::SetGlyph(Handle(), glyph);
}

void TBitBtn::SetDefault(bool isDefault) {
    default_ = isDefault;
    widgetset::SetDefaultButton(Handle(), isDefault);
}

void TBitBtn::Click() {
    if (!IsEnabled()) return;  // a disabled button does not click
    if (modalResult_ != mrNone && Form()) Form()->SetModalResult(modalResult_);
    TWinControl::Click();
}

bool TBitBtn::KeyDown(TKey key) {
    if (key != TKey::Return && key != TKey::Enter) return false;
    Click();  // a disabled button does not click
    // Enter is taken even when Click did nothing, so a focused disabled button keeps it from
    // reaching the form's default button.
    return true;
}

std::unique_ptr<TControl> TBitBtn::Create(const TControlDescription& entry, TWinControl* parent) {
    auto button = std::make_unique<TBitBtn>(parent, std::string(entry.Name));
    button->SetGlyph(std::string(entry.Glyph));
    button->SetModalResult(entry.ModalResult);
    button->SetDefault(entry.Default);
    button->SetCancel(entry.Cancel);
    return button;
}

}  // namespace vorsilan
