#pragma once

#include <QPixmap>
#include <QString>

namespace vorsilan {

// Reads an XPM image from a file or resource with Qt's built-in XPM reader. Going straight to
// it, rather than through the image reader, spares loading every image-format plugin to guess
// the format. A null pixmap when the file is missing or no XPM.
QPixmap LoadXpm(const QString& path);

}  // namespace vorsilan
