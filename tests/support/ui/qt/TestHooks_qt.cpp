// The user's input as the Qt widgetset gets it from the system: mouse and key events sent to the
// widget they are meant for.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "support/ui/TestHooks.h"
#include "ui/Widgetset.h"
#include "ui/qt/ControlKind_qt.h"
#include "ui/qt/WidgetHandle_qt.h"
#include "ui/qt/Widgetset_qt.h"

namespace vorsilan {

using namespace qtws;

namespace {

// Where the user's keys go: the focused widget, or the window when none has the focus.
QWidget* KeyTarget(const TForm& form) {
    QWidget* window = form.Handle()->Widget;
    QWidget* focus = window->focusWidget();
    return focus ? focus : window;
}

// held: one of the repeats of a key held down, which come as press and release alike.
void SendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text,
             bool held = false) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text, held);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text, held);
    QApplication::sendEvent(target, &release);
}

}  // namespace

void SimulateClick(TControl& control) {
    QWidget* widget = control.Handle()->Widget;
    if (!widget->isEnabled()) return;  // a disabled window takes no mouse input
    if (widget->focusPolicy() & Qt::ClickFocus) widget->setFocus(Qt::MouseFocusReason);
    auto point = QtKindOf(control.Kind()).ClickPoint;
    QPointF at = point ? point(widget) : QRectF(widget->rect()).center();
    QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void SimulateKey(TForm& form, TKey key, bool held) {
    // The widgetset's own table of keys, which it reads the user's keys by.
    const QtKey& qt = QtKeyOf(key);
    SendKey(KeyTarget(form), qt.Code, qt.Modifiers, QString(qt.Text), held);
}

void SimulateAltKey(TForm& form, char letter) {
    QWidget* target = KeyTarget(form);
    auto key = static_cast<Qt::Key>(QChar(letter).toUpper().unicode());
    QString text(QChar(letter).toLower());
    // As the system delivers it: offered as a shortcut first, then pressed where no shortcut
    // took it.
    QKeyEvent override(QEvent::ShortcutOverride, key, Qt::AltModifier, text);
    override.ignore();
    QApplication::sendEvent(target, &override);
    if (override.isAccepted()) SendKey(target, key, Qt::AltModifier, text);
}

void SimulateTyping(TForm& form, const std::string& text) {
    for (QChar character : ToQt(text)) {
        auto key = character.isLetterOrNumber() && character.unicode() < 0x80
                       ? static_cast<Qt::Key>(character.toUpper().unicode())
                       : Qt::Key_unknown;
        SendKey(KeyTarget(form), key, Qt::NoModifier, QString(character));
    }
}

void SimulateCloseBox(TForm& form) {
    form.Handle()->Widget->close();
}

void SimulateDoubleClick(TListBox& list, int index) {
    auto* view = WidgetAs<QAbstractItemView>(list.Handle());
    if (!view || !view->isEnabled()) return;
    widgetset::SetItemIndex(list.Handle(), index);
    QRect area = view->visualRect(view->currentIndex());
    if (!area.isValid()) return;
    QWidget* viewport = view->viewport();
    QPointF at = QRectF(area).center();
    QPointF global = viewport->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
}

void SimulateSelect(TComboBox& box, int index) {
    if (!box.IsEnabled()) return;
    auto* widget = WidgetAs<QComboBox>(box.Handle());
    if (!widget || index < 0 || index >= widget->count()) return;
    widget->setCurrentIndex(index);
    emit widget->activated(index);
}

}  // namespace vorsilan
