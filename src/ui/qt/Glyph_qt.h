#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <string>

namespace vorsilan {

// Reads an XPM image from a file or resource with Qt's built-in XPM reader. Going straight to
// it, rather than through the image reader, spares loading every image-format plugin to guess
// the format. A null pixmap when the file is missing or no XPM.
QPixmap LoadXpm(const QString& path);

namespace qtws {

// The resource of a glyph's artwork, e.g. ":/glyphs/ok.xpm"; its 2x drawing is beside it.
QString GlyphResource(const std::string& glyph);

// The glyph strip's two halves as a button icon: the left one in every state but the disabled
// one, the right one there; the strip's bottom-left colour is transparent. size is set to the
// glyph's. A null icon, size left alone, when the program has no such artwork.
QIcon MakeGlyphs(const std::string& glyph, QSize& size);

}  // namespace qtws
}  // namespace vorsilan
