/*
 * Makes a panel's window and passes its bevel to the widgetset, keeping the value in the panel as
 * well, so that reading it needs no call.
 */
#include "Panel.h"

#include "Widgetset.h"

namespace vorsilan {

TPanel::TPanel(TWinControl* parent, std::string name)
    : TWinControl(TControlKind::Panel, parent, std::move(name)) {
    // The panel itself is no stop for the Tab key.
    SetTabStop(false);
    CreateHandle();
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
    bevelOuter_ = bevel;
    widgetset::SetBevel(Handle(), bevel);
}

std::unique_ptr<TControl> TPanel::Create(const TControlDescription& entry, TWinControl* parent) {
    auto panel = std::make_unique<TPanel>(parent, std::string(entry.Name));
    panel->SetBevelOuter(entry.BevelOuter);
    return panel;
}

}  // namespace vorsilan
