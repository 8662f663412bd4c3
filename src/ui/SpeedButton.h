#pragma once

#include <memory>

#include "Control.h"
#include "FormDescription.h"

namespace vorsilan {

// A button worked with the mouse only: it never takes the focus (it is no TWinControl), and it
// clicks when the left button, pressed on it, is released over it.
class TSpeedButton final : public TControl {
public:
    explicit TSpeedButton(TWinControl* parent, std::string name = {});
    // Made from its entry in a stored form, with what the entry gives its kind (TForm).
    static std::unique_ptr<TControl> Create(const TControlDescription& entry, TWinControl* parent);
};

}  // namespace vorsilan
