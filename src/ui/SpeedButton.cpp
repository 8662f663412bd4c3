/*
 * Creates the button's window at construction, once the base has its kind and parent.
 */
#include "SpeedButton.h"

namespace vorsilan {

TSpeedButton::TSpeedButton(TWinControl* parent, std::string name)
    : TControl(TControlKind::SpeedButton, parent, std::move(name)) {
    CreateHandle();
}

}  // namespace vorsilan
