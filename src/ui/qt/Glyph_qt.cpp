#include "Glyph_qt.h"

#include <QBitmap>
#include <QFile>
#include <QImage>
#include <utility>
#include <vector>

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

QPixmap LoadXpm(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = file.readAll();
    // An XPM file is C source: its image is the list of quoted strings, in order.
    std::vector<QByteArray> strings;
    for (qsizetype at = text.indexOf('"'); at >= 0; at = text.indexOf('"', at + 1)) {
        qsizetype end = text.indexOf('"', at + 1);
        if (end < 0) return {};
        strings.push_back(text.mid(at + 1, end - at - 1));
        at = end;
    }
    if (strings.empty()) return {};
    std::vector<const char*> lines;
    for (const QByteArray& line : strings) lines.push_back(line.constData());
    return QPixmap::fromImage(QImage(lines.data()));
}

QString qtws::GlyphResource(const std::string& glyph) {
    return QString(":/glyphs/%1.xpm").arg(QString::fromStdString(glyph));
}

QIcon qtws::MakeGlyphs(const std::string& glyph, QSize& size) {
    QString resource = GlyphResource(glyph);
    QPixmap strip = LoadXpm(resource);
    if (strip.isNull()) return {};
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
    size = normal.size();
    return icon;
}

}  // namespace vorsilan
