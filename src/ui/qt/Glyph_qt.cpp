#include "Glyph_qt.h"

#include <QFile>
#include <QImage>
#include <vector>

namespace vorsilan {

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

}  // namespace vorsilan
