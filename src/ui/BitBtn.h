#pragma once

#include <memory>
#include <string>

#include "Control.h"
#include "FormDescription.h"

namespace vorsilan {

// A push button with a glyph strip: the left half is drawn normally, the right half when the
// button is disabled, and the colour of the strip's bottom-left pixel is transparent. It clicks
// on a mouse click, and on Enter or Space while it has the focus. A default button clicks on
// Enter, a cancel button on Escape, anywhere on its form that no control takes them (TForm).
class TBitBtn final : public TWinControl {
public:
    explicit TBitBtn(TWinControl* parent, std::string name = {});
    // Made from its entry in a stored form, with what the entry gives its kind (TForm).
    static std::unique_ptr<TControl> Create(const TControlDescription& entry, TWinControl* parent);

    // The glyph strip, by artwork name ("ok"); the widgetset finds the artwork.
    const std::string& Glyph() const { return glyph_; }
    void SetGlyph(const std::string& glyph);
    // A click hands a result other than mrNone to the form (TForm::SetModalResult) before
    // OnClick runs: a modal form ends with it; a form that is not shown modally reads it nowhere.
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    // Clicked by Enter on its form, and drawn as the default button.
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);
    // Clicked by Escape on its form.
    bool Cancel() const { return cancel_; }
    void SetCancel(bool isCancel) { cancel_ = isCancel; }

    TReaderStates ReaderStates() const override { return {.Checked = false, .Default = default_}; }

    void Click() override;
    bool KeyDown(TKey key) override;

private:
    std::string glyph_;
    int modalResult_ = 0;
    bool default_ = false;
    bool cancel_ = false;
};

}  // namespace vorsilan
