#pragma once

#include <memory>

#include "Control.h"
#include "FormDescription.h"

namespace vorsilan {

// A caption that sizes itself to its text, growing from its stored top-left corner, so that a
// face standing in for a missing font never clips it.
class TLabel final : public TControl {
public:
    explicit TLabel(TWinControl* parent, std::string name = {});
    // Made from its entry in a stored form, with what the entry gives its kind (TForm).
    static std::unique_ptr<TControl> Create(const TControlDescription& entry, TWinControl* parent);

    // The control its mnemonic focuses, which assistive technology also reads it for.
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* control);
    // The letter Alt takes with it to the focus control; 0 for none (a label showing a path).
    char Mnemonic() const override;

    // Fits the size to the caption in the label's font; a label that shows a path keeps its size.
    void AdjustSize();
    // From now on the label shows a path in its stored size, its caption without a mnemonic.
    void SetShowsPath();
    bool ShowsPath() const { return showsPath_; }
    // A path is shown as it is, its '&' included.
    std::string ShownCaption() const override;
    const TWinControl* NamedControl() const override { return focusControl_; }

    // The label sizes itself again.
    void WidgetFontChanged() override { AdjustSize(); }

protected:
    void CaptionChanged() override { AdjustSize(); }
    void FontChanged() override;

private:
    TWinControl* focusControl_ = nullptr;
    bool showsPath_ = false;
};

}  // namespace vorsilan
