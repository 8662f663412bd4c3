#pragma once

// A stored form with no controls, for a test or benchmark that makes its controls by hand. The
// description keeps the caption as a view: give it text that outlives the form.
#include <string_view>

#include "ui/FormDescription.h"

namespace vorsilan::test {

inline TControlDescription EmptyFormDescription(std::string_view caption) {
    TControlDescription form;
    form.Kind = TControlKind::Form;
    form.Name = "form";
    form.Bounds = {0, 0, 298, 171};
    form.Caption = caption;
    form.FontName = "MS Sans Serif";
    form.FontSize = 8;
    return form;
}

}  // namespace vorsilan::test
