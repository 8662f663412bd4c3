#include "BitBtn.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QPixmap>

namespace vorsilan {

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void TBitBtn::SetGlyph(const QString& resource) {
    glyph_ = resource;
    // Naming the format spares the image reader from loading every image plugin to guess it.
    QPixmap strip(resource, "XPM");
    if (strip.isNull()) {
        setIcon({});
        return;
    }
    QImage image = strip.toImage();
    QColor transparent = image.pixelColor(0, image.height() - 1);
    strip.setMask(strip.createMaskFromColor(transparent, Qt::MaskInColor));
    int half = strip.width() / 2;
    QIcon icon;
    icon.addPixmap(strip.copy(0, 0, half, strip.height()), QIcon::Normal);
    icon.addPixmap(strip.copy(half, 0, half, strip.height()), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(half, strip.height()));
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        if (isEnabled()) click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace vorsilan
