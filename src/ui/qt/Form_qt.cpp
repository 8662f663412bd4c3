// The window of a form: its frame, its activation and the keys and typing the test hooks
// deliver to it.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "ControlKind_qt.h"
#include "Widgetset_qt.h"
#include "ui/Form.h"
#include "ui/Widgetset.h"

namespace vorsilan {

using namespace qtws;

namespace {

// Where the user's keys go: the focused widget, or the window when none has the focus.
QWidget* KeyTarget(WidgetHandle* form) {
    QWidget* focus = form->Widget->focusWidget();
    return focus ? focus : form->Widget;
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

void qtws::CentreWindow(QWidget* window, QPoint centre) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(centre);
    window->move(frame.topLeft());
}

namespace widgetset {

TRect FrameBounds(const WidgetHandle* form) {
    return FromQt(form->Widget->frameGeometry());
}

void MoveFrameTo(WidgetHandle* form, TPoint topLeft) {
    form->Widget->move(topLeft.X, topLeft.Y);  // a window's position is its frame's
}

void SetMinimumClientSize(WidgetHandle* form, int width, int height) {
    form->Widget->setMinimumSize(width, height);
}

bool IsActive(const WidgetHandle* form) {
    return form->Widget->isActiveWindow();
}

void Activate(WidgetHandle* form) {
    form->Widget->activateWindow();
}

TWinControl* FocusedControl(const WidgetHandle* form) {
    return dynamic_cast<TWinControl*>(ControlOf(form->Widget->focusWidget()));
}

void ClearFocus(WidgetHandle* form) {
    QWidget* focus = form->Widget->focusWidget();
    if (!focus) return;
    TControl* control = ControlOf(focus);
    if (auto lose = control ? QtKindOf(control->Kind()).LoseFocus : nullptr)
        lose(focus);
    else
        focus->clearFocus();
}

void SimulateKey(WidgetHandle* form, TKey key, bool held) {
    const QtKey& qt = QtKeyOf(key);
    SendKey(KeyTarget(form), qt.Code, qt.Modifiers, QString(qt.Text), held);
}

void SimulateAltKey(WidgetHandle* form, char letter) {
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

void SimulateTyping(WidgetHandle* form, const std::string& text) {
    for (QChar character : ToQt(text)) {
        auto key = character.isLetterOrNumber() && character.unicode() < 0x80
                       ? static_cast<Qt::Key>(character.toUpper().unicode())
                       : Qt::Key_unknown;
        SendKey(KeyTarget(form), key, Qt::NoModifier, QString(character));
    }
}

void SimulateCloseBox(WidgetHandle* form) {
    form->Widget->close();
}

}  // namespace widgetset
}  // namespace vorsilan
