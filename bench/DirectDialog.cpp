// The direct floor: the dialog's controls built straight on Qt Widgets, with no component layer,
// form table, registry store or folder check. It makes the widgets the Qt widgetset makes, at the
// form's sizes, in its font, with its glyphs and icon, so that what vorsilan costs beyond this is
// the cost of the layers in between.
#include <QApplication>
#include <QBitmap>
#include <QButtonGroup>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QWidget>
#include <utility>
#include <vector>

namespace {

// The artwork is XPM source compiled in as resources: its image is its quoted strings, in order.
QPixmap LoadXpm(const QString& path) {
    // A file that cannot be opened gives a null pixmap, as do an unmatched quote and a text
    // without quoted strings.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = file.readAll();
    std::vector<QByteArray> strings;
    // Each pass starts on an opening quote and leaves at on the closing one, so the next search
    // begins beyond the pair. Without that step the closing quote would open a false string made
    // of the comma and line break between two lines.
    for (qsizetype at = text.indexOf('"'); at >= 0; at = text.indexOf('"', at + 1)) {
        qsizetype end = text.indexOf('"', at + 1);
        if (end < 0) return {};
        strings.push_back(text.mid(at + 1, end - at - 1));
        at = end;
    }
    // The pointers lead into the byte arrays in strings, which must stay alive and unchanged until
    // QImage has parsed them.
    std::vector<const char*> lines;
    for (const QByteArray& line : strings) lines.push_back(line.constData());
    return lines.empty() ? QPixmap() : QPixmap::fromImage(QImage(lines.data()));
}

// A glyph strip's normal and disabled halves, its bottom-left colour transparent.
std::pair<QPixmap, QPixmap> Halves(QPixmap strip) {
    // The corner colour is read before the mask goes on. The strip is passed by value, so masking
    // it leaves the caller's pixmap as it was.
    QColor transparent = strip.toImage().pixelColor(0, strip.height() - 1);
    strip.setMask(strip.createMaskFromColor(transparent, Qt::MaskInColor));
    int half = strip.width() / 2;
    // Each copy takes its part of the mask along, so the halves need no masking of their own.
    return {strip.copy(0, 0, half, strip.height()), strip.copy(half, 0, half, strip.height())};
}

void SetGlyph(QPushButton* button, const QString& name) {
    auto [normal, disabled] = Halves(LoadXpm(":/glyphs/" + name + ".xpm"));
    auto [normal2x, disabled2x] = Halves(LoadXpm(":/glyphs/" + name + "@2x.xpm"));
    // At ratio 2 a pixmap 36 pixels wide counts as 18 wide in the layout. The ratio is set before
    // addPixmap, because the icon keeps its own copy.
    normal2x.setDevicePixelRatio(2);
    disabled2x.setDevicePixelRatio(2);
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(disabled, QIcon::Disabled);
    icon.addPixmap(normal2x, QIcon::Normal);
    icon.addPixmap(disabled2x, QIcon::Disabled);
    button->setIcon(icon);
    // The 1x pixmap has ratio 1, so its pixel size is also the logical size at which the icon is
    // drawn.
    button->setIconSize(normal.size());
}

// The parent owns the returned panel and deletes it. Without the frame shape the shadow has no
// effect.
QFrame* Panel(QWidget* parent, QRect bounds, bool sunken) {
    auto* panel = new QFrame(parent);
    panel->setFrameShape(sunken ? QFrame::Panel : QFrame::NoFrame);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setGeometry(bounds);
    return panel;
}

QPushButton* BitBtn(QWidget* parent, const QString& text, const QString& glyph, int left) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    // The buttons at 125 and 209 leave a gap of 3 between them, as 125 + 81 = 206.
    button->setGeometry(left, 4, 81, 25);
    SetGlyph(button, glyph);
    return button;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The substitutes are tried in this order where the font is not installed, so they are entered
    // before the first font of that name is made.
    QFont::insertSubstitutions("MS Sans Serif",
                               {"Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"});
    QIcon icon(LoadXpm(":/icons/MAINICON.xpm"));
    icon.addPixmap(LoadXpm(":/icons/MAINICON@2x.xpm"));
    QApplication::setWindowIcon(icon);

    // Declared after the application, the window is destroyed before it, and takes its child
    // widgets with it.
    QWidget window;
    window.setAutoFillBackground(true);
    window.setBackgroundRole(QPalette::Button);
    window.setWindowTitle("Vorsilan");
    window.setFont(QFont("MS Sans Serif", 8));
    window.resize(298, 171);
    // The window can grow but not shrink. No layout is set, so the children keep their places when
    // it grows.
    window.setMinimumSize(298, 171);

    // The three panels stack without gaps to the window's height: 135 + 3 + 33 = 171.
    QFrame* top = Panel(&window, {0, 0, 298, 135}, true);
    auto* group = new QGroupBox(top);
    group->setFocusPolicy(Qt::NoFocus);
    group->setAccessibleName("Frame rate");
    group->setGeometry(16, 72, 265, 37);
    auto* rates = new QButtonGroup(group);
    QRadioButton* first = nullptr;
    int left = 8;
    // The buttons land at 8 and 135, and first keeps the one to check and to focus.
    for (const char* rate : {"36 FPS", "60 FPS"}) {
        auto* button = new QRadioButton(rate, group);
        button->setGeometry(left, 14, 127, 19);
        rates->addButton(button);
        if (!first) first = button;
        left += 127;
    }
    first->setChecked(true);
    auto* label = new QLabel("GPL folder", top);
    auto* edit = new QLineEdit("c:\\", top);
    edit->setAccessibleName("GPL folder");
    edit->setGeometry(16, 36, 241, 21);
    label->setBuddy(edit);
    label->move(16, 20);
    // The label already has its parent and so the window's font, which the size hint depends on.
    label->resize(label->sizeHint());
    auto* choose = new QToolButton(top);
    choose->setText("...");
    choose->setFont(QFont("MS Sans Serif", 8));
    choose->setFocusPolicy(Qt::NoFocus);
    choose->setAccessibleName("Choose the GPL folder");
    choose->setAccessibleDescription("Opens the directory chooser");
    // The button starts at 256 while the edit ends at 16 + 241 = 257. Made later, the button lies
    // on top in the shared column.
    choose->setGeometry(256, 36, 25, 25);
    Panel(&window, {0, 135, 298, 3}, false);
    QFrame* bottom = Panel(&window, {0, 138, 298, 33}, true);
    BitBtn(bottom, "OK", "ok", 125);
    BitBtn(bottom, "Cancel", "cancel", 209);

    // Focus set on a hidden window is remembered and takes effect once it is shown.
    first->setFocus();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
    return QApplication::exec();
}
