#pragma once

#include "Control.h"
#include "FormDescription.h"

namespace vorsilan {

// A panel: a plain area with an optional bevel, whose children follow align and anchors. The
// bevel is drawn inside the panel and does not move the children.
class TPanel final : public TWinControl {
public:
    explicit TPanel(TWinControl* parent, std::string name = {});

    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);

private:
    TBevelCut bevelOuter_ = TBevelCut::bvNone;
};

}  // namespace vorsilan
