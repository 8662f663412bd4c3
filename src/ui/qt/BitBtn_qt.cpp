// The glyph of a bitmap button, from the artwork compiled in as resources.
#include <QBitmap>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>

#include "Glyph_qt.h"
#include "Widgetset_qt.h"
#include "ui/Widgetset.h"

namespace vorsilan {

namespace {

// The two halves of a glyph strip, with the colour of its bottom-left pixel made transparent.
std::pair<QPixmap, QPixmap> Halves(QPixmap strip) {
    QImage image = strip.toImage();
    QColor transparent = image.pixelColor(0, image.height() - 1);
    strip.setMask(strip.createMaskFromColor(transparent, Qt::MaskInColor));
    int half = strip.width() / 2;
    return {strip.copy(0, 0, half, strip.height()), strip.copy(half, 0, half, strip.height())};
}

}  // namespace

QString qtws::GlyphResource(const std::string& glyph) {
    return QString(":/glyphs/%1.xpm").arg(ToQt(glyph));
}

void widgetset::SetGlyph(WidgetHandle* handle, const std::string& glyph) {
    auto* button = qtws::WidgetAs<QPushButton>(handle);
    if (!button) return;
    QString resource = qtws::GlyphResource(glyph);
    QPixmap strip = LoadXpm(resource);
    if (strip.isNull()) {
        button->setIcon({});
        return;
    }
    QIcon icon;
    auto [normal, disabled] = Halves(strip);
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(disabled, QIcon::Disabled);
    // A drawing at twice the size, beside the strip as name@2x, keeps the glyph sharp on screens
    // scaled to 2x.
    QString large = resource;
    large.insert(large.lastIndexOf('.'), "@2x");
    if (QPixmap strip2x = LoadXpm(large); !strip2x.isNull()) {
        auto [normal2x, disabled2x] = Halves(strip2x);
        normal2x.setDevicePixelRatio(2);
        disabled2x.setDevicePixelRatio(2);
        icon.addPixmap(normal2x, QIcon::Normal);
        icon.addPixmap(disabled2x, QIcon::Disabled);
    }
    button->setIcon(icon);
    button->setIconSize(normal.size());
}

}  // namespace vorsilan
