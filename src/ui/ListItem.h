#pragma once

#include <string>

namespace vorsilan {

// The small picture before a list item's text.
enum class TListGlyph { None, OpenFolder, ClosedFolder };

// One item of a list (TListBox), as the component layer hands it to a widgetset.
struct TListItem {
    std::string Text;
    int Level = 0;  // an outline list indents the item by it
    TListGlyph Glyph = TListGlyph::None;
    bool operator==(const TListItem&) const = default;
};

}  // namespace vorsilan
