#pragma once

#include <string>

#include "Control.h"

namespace vorsilan {

// A push button with a glyph strip: the left half is drawn normally, the right half when the
// button is disabled, and the colour of the strip's bottom-left pixel is transparent. It clicks
// on a mouse click, and on Enter or Space while it has the focus; it is never a default or a
// cancel button, so Enter and Escape elsewhere press nothing.
class TBitBtn final : public TWinControl {
public:
    explicit TBitBtn(TWinControl* parent, std::string name = {});

    // The glyph strip, by artwork name ("ok"); the widgetset finds the artwork.
    const std::string& Glyph() const { return glyph_; }
    void SetGlyph(const std::string& glyph);
    // Stored with the form; a form that is not shown modally reads it nowhere.
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    bool KeyDown(TKey key) override;

private:
    std::string glyph_;
    int modalResult_ = 0;
};

}  // namespace vorsilan
