#pragma once

#include <memory>

#include "Control.h"
#include "FormDescription.h"

namespace vorsilan {

// A panel: a plain area with an optional bevel, whose children follow align and anchors. The
// bevel is drawn inside the panel and does not move the children.
class TPanel final : public TWinControl {
public:
    explicit TPanel(TWinControl* parent, std::string name = {});
    // Made from its entry in a stored form, with what the entry gives its kind (TForm).
    static std::unique_ptr<TControl> Create(const TControlDescription& entry, TWinControl* parent);

    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);

private:
    TBevelCut bevelOuter_ = TBevelCut::bvNone;
};

}  // namespace vorsilan
