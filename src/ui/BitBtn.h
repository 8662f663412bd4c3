#pragma once

#include <string>

#include "Control.h"

namespace vorsilan {

// A push button with a glyph strip: the left half is drawn normally, the right half when the
// button is disabled, and the colour of the strip's bottom-left pixel is transparent. It clicks
// on a mouse click, and on Enter or Space while it has the focus. On its own it is never a
// default or a cancel button, so Enter and Escape elsewhere press nothing; a modal dialog may
// draw one as its default button and press it itself (TForm::DialogKey).
class TBitBtn final : public TWinControl {
public:
    explicit TBitBtn(TWinControl* parent, std::string name = {});

    // The glyph strip, by artwork name ("ok"); the widgetset finds the artwork.
    const std::string& Glyph() const { return glyph_; }
    void SetGlyph(const std::string& glyph);
    // Stored with the form; a form that is not shown modally reads it nowhere.
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    // Drawn as the default button of a dialog.
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);

    bool KeyDown(TKey key) override;

private:
    std::string glyph_;
    int modalResult_ = 0;
    bool default_ = false;
};

}  // namespace vorsilan
