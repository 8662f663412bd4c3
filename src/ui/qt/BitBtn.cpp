#include "BitBtn.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QPixmap>

#include "Xpm.h"

namespace vorsilan {

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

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

void TBitBtn::SetGlyph(const QString& resource) {
    glyph_ = resource;
    QPixmap strip = LoadXpm(resource);
    if (strip.isNull()) {
        setIcon({});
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
    setIcon(icon);
    setIconSize(normal.size());
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        if (isEnabled()) click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace vorsilan
