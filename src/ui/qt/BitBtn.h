#pragma once

#include <QPushButton>

namespace vorsilan {

// A push button with a glyph strip: the left half is drawn normally, the right half when the
// button is disabled, and the colour of the strip's bottom-left pixel is transparent. It clicks
// on a mouse click, and on Enter or Space while it has the focus; it is never a default button.
class TBitBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString glyph READ Glyph WRITE SetGlyph)
public:
    explicit TBitBtn(QWidget* parent = nullptr);

    // The glyph strip, by resource path (e.g. ":/glyphs/ok.xpm").
    QString Glyph() const { return glyph_; }
    void SetGlyph(const QString& resource);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString glyph_;
};

}  // namespace vorsilan
