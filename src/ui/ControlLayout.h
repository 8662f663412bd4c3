#pragma once

#include <vector>

#include "Control.h"

namespace vorsilan {

// What the layout rules need of one child.
struct LayoutItem {
    TAlign Align = TAlign::alNone;
    TAnchors Anchors = akLeft | akTop;
    TRect Design;  // in the parent, as the form file places it
};

// Places a parent's children for the parent's size now, from the geometry in the form file:
// - aligned children dock in the order top, bottom, left, right, each group from the edge
//   inwards (the one placed nearest that edge first), and alClient takes what is left;
// - any other child keeps its stored distance from each parent edge named in its anchors;
//   anchored to neither left nor right (top nor bottom), it keeps its stored size.
std::vector<TRect> ArrangeBounds(const std::vector<LayoutItem>& items, int designWidth,
                                 int designHeight, int width, int height);

}  // namespace vorsilan
