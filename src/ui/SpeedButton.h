#pragma once

#include "Control.h"

namespace vorsilan {

// A button worked with the mouse only: it never takes the focus (it is no TWinControl), and it
// clicks when the left button, pressed on it, is released over it.
class TSpeedButton final : public TControl {
public:
    explicit TSpeedButton(TWinControl* parent, std::string name = {});
};

}  // namespace vorsilan
