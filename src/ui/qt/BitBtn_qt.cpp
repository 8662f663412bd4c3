// A bitmap button: a push button with the glyph strip's images beside its caption.
#include <QPushButton>

#include "Glyph_qt.h"
#include "Widgetset_qt.h"
#include "ui/Widgetset.h"

namespace vorsilan::widgetset {

void SetGlyph(WidgetHandle* handle, const std::string& glyph) {
    auto* button = qtws::WidgetAs<QPushButton>(handle);
    if (!button) return;
    QSize size;
    QIcon icon = qtws::MakeGlyphs(glyph, size);
    button->setIcon(icon);
    if (!icon.isNull()) button->setIconSize(size);
}

void SetDefaultButton(WidgetHandle* button, bool isDefault) {
    if (auto* widget = qtws::WidgetAs<QPushButton>(button)) widget->setDefault(isDefault);
}

}  // namespace vorsilan::widgetset
