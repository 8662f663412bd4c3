/*
 * Makes a panel that is no tab stop, and passes its bevel on while keeping it for BevelOuter.
 */
#include "Panel.h"

#include "Widgetset.h"

namespace vorsilan {

TPanel::TPanel(TWinControl* parent, std::string name)
    : TWinControl(TControlKind::Panel, parent, std::move(name)) {
    SetTabStop(false);
    CreateHandle();
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
    bevelOuter_ = bevel;
    widgetset::SetBevel(Handle(), bevel);
}

}  // namespace vorsilan
