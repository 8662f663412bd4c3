// The direct floor: the dialog's controls built straight on Qt Widgets, with no component layer,
// form table, registry store or folder check. It makes the widgets the Qt widgetset makes, at the
// form's sizes, in its font, with its glyphs and icon, so that what vorsilan costs beyond this is
// the cost of the layers in between.
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

#include "ui/qt/Glyph_qt.h"

namespace {

// The glyph strip as a button icon, by the Qt widgetset's own code.
void SetGlyph(QPushButton* button, const char* name) {
    QSize size;
    button->setIcon(vorsilan::qtws::MakeGlyphs(name, size));
    button->setIconSize(size);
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

QPushButton* BitBtn(QWidget* parent, const QString& text, const char* glyph, int left) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setGeometry(left, 4, 81, 25);
    SetGlyph(button, glyph);
    return button;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QFont::insertSubstitutions("MS Sans Serif",
                               {"Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"});
    QIcon icon(vorsilan::LoadXpm(":/icons/MAINICON.xpm"));
    icon.addPixmap(vorsilan::LoadXpm(":/icons/MAINICON@2x.xpm"));
    QApplication::setWindowIcon(icon);

    QWidget window;
    window.setAutoFillBackground(true);
    window.setBackgroundRole(QPalette::Button);
    window.setWindowTitle("Vorsilan");
    window.setFont(QFont("MS Sans Serif", 8));
    window.resize(298, 171);
    window.setMinimumSize(298, 171);

    QFrame* top = Panel(&window, {0, 0, 298, 135}, true);
    auto* group = new QGroupBox(top);
    group->setFocusPolicy(Qt::NoFocus);
    group->setAccessibleName("Frame rate");
    group->setGeometry(16, 72, 265, 37);
    auto* rates = new QButtonGroup(group);
    QRadioButton* first = nullptr;
    int left = 8;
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
    label->resize(label->sizeHint());
    auto* choose = new QToolButton(top);
    choose->setText("...");
    choose->setFont(QFont("MS Sans Serif", 8));
    choose->setFocusPolicy(Qt::NoFocus);
    choose->setAccessibleName("Choose the GPL folder");
    choose->setAccessibleDescription("Opens the directory chooser");
    choose->setGeometry(256, 36, 25, 25);
    Panel(&window, {0, 135, 298, 3}, false);
    QFrame* bottom = Panel(&window, {0, 138, 298, 33}, true);
    BitBtn(bottom, "OK", "ok", 125);
    BitBtn(bottom, "Cancel", "cancel", 209);

    first->setFocus();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
    return QApplication::exec();
}
