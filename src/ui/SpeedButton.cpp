/*
 * Builds a speed button together with its window, directly or from a stored entry.
 */
#include "SpeedButton.h"

namespace vorsilan {

TSpeedButton::TSpeedButton(TWinControl* parent, std::string name)
    : TControl(TControlKind::SpeedButton, parent, std::move(name)) {
    // The base must hold kind and parent by now: the window depends on both.
    CreateHandle();
}

std::unique_ptr<TControl> TSpeedButton::Create(const TControlDescription& entry,
                                               TWinControl* parent) {
    return std::make_unique<TSpeedButton>(parent, std::string(entry.Name));
}

}  // namespace vorsilan
