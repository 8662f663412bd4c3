// The window of a form: it reports resizing, the first activation, the close box and the keys
// the component layer's rules speak of, and leaves every decision to the form.
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

#include "Widgetset_qt.h"
#include "ui/Form.h"
#include "ui/Widgetset.h"

namespace vorsilan {

using namespace qtws;

namespace {

TForm& FormOf(WidgetHandle* handle) {
    return static_cast<TForm&>(*handle->control);
}

class FormWidget : public QWidget {
public:
    explicit FormWidget(WidgetHandle* handle) : handle_(handle) {
        // The form's colour is the button face.
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
    }

protected:
    bool focusNextPrevChild(bool next) override {
        if (Reporting(handle_)) FormOf(handle_).SelectNext(next);
        return true;
    }
    bool event(QEvent* event) override {
        bool handled = QWidget::event(event);
        if (event->type() == QEvent::WindowActivate && Reporting(handle_))
            FormOf(handle_).WidgetActivated();
        return handled;
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (Reporting(handle_)) FormOf(handle_).WidgetResized();
    }
    void closeEvent(QCloseEvent* event) override {
        event->ignore();  // the form decides, and hides the window itself
        if (Reporting(handle_)) FormOf(handle_).WidgetCloseRequested();
    }

private:
    WidgetHandle* handle_;
};

bool ToKey(const QKeyEvent& event, TKey& key) {
    switch (event.key()) {
        case Qt::Key_Tab: key = TKey::Tab; return true;
        case Qt::Key_Backtab: key = TKey::BackTab; return true;
        case Qt::Key_Return: key = TKey::Return; return true;
        case Qt::Key_Enter: key = TKey::Enter; return true;
        case Qt::Key_Space: key = TKey::Space; return true;
        case Qt::Key_Escape: key = TKey::Escape; return true;
        default: return false;
    }
}

// Hands the keys of the component layer's rules to the form, before the widget sees them.
class KeyFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        TKey key;
        if (!ToKey(*keyEvent, key)) return false;
        // A held Enter does not click again and again.
        if ((key == TKey::Return || key == TKey::Enter) && keyEvent->isAutoRepeat()) return false;
        TControl* control = ControlOf(watched);
        if (!control || !control->Form() || !Reporting(control->Handle())) return false;
        TForm* form = control->Form();
        auto* widget = static_cast<QWidget*>(watched);
        // Keys the focused widget passed on to its parents were handled already.
        if (widget != Widget(*form) && widget != Widget(*form)->focusWidget()) return false;
        auto* target = control == form ? nullptr : dynamic_cast<TWinControl*>(control);
        return form->WidgetKeyDown(target, key);
    }
};

struct KeyOf {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

KeyOf QtKey(TKey key) {
    switch (key) {
        case TKey::Tab: return {Qt::Key_Tab, Qt::NoModifier, "\t"};
        case TKey::BackTab: return {Qt::Key_Backtab, Qt::ShiftModifier, ""};
        case TKey::Return: return {Qt::Key_Return, Qt::NoModifier, "\r"};
        case TKey::Enter: return {Qt::Key_Enter, Qt::KeypadModifier, "\r"};
        case TKey::Space: return {Qt::Key_Space, Qt::NoModifier, " "};
        case TKey::Escape: return {Qt::Key_Escape, Qt::NoModifier, "\x1b"};
        case TKey::Left: return {Qt::Key_Left, Qt::NoModifier, ""};
        case TKey::Right: return {Qt::Key_Right, Qt::NoModifier, ""};
        case TKey::Home: return {Qt::Key_Home, Qt::NoModifier, ""};
        case TKey::End: return {Qt::Key_End, Qt::NoModifier, ""};
        case TKey::Backspace: return {Qt::Key_Backspace, Qt::NoModifier, "\b"};
    }
    return {Qt::Key_unknown, Qt::NoModifier, ""};
}

// Where the user's keys go: the focused widget, or the window when none has the focus.
QWidget* KeyTarget(WidgetHandle* form) {
    QWidget* focus = form->widget->focusWidget();
    return focus ? focus : form->widget;
}

void SendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

}  // namespace

QWidget* qtws::CreateFormWidget(WidgetHandle* handle) {
    return new FormWidget(handle);
}

void qtws::InstallKeyFilter(QWidget* widget) {
    static KeyFilter filter;
    widget->installEventFilter(&filter);
}

void qtws::CentreWindow(QWidget* window, QPoint centre) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(centre);
    window->move(frame.topLeft());
}

void qtws::CentreOnPrimaryScreen(QWidget* window) {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        CentreWindow(window, screen->availableGeometry().center());
}

namespace widgetset {

TRect FrameBounds(const WidgetHandle* form) {
    return FromQt(form->widget->frameGeometry());
}

void MoveFrameTo(WidgetHandle* form, TPoint topLeft) {
    form->widget->move(topLeft.X, topLeft.Y);  // a window's position is its frame's
}

void SetMinimumClientSize(WidgetHandle* form, int width, int height) {
    form->widget->setMinimumSize(width, height);
}

bool IsActive(const WidgetHandle* form) {
    return form->widget->isActiveWindow();
}

void Activate(WidgetHandle* form) {
    form->widget->activateWindow();
}

TWinControl* FocusedControl(const WidgetHandle* form) {
    return dynamic_cast<TWinControl*>(ControlOf(form->widget->focusWidget()));
}

void ClearFocus(WidgetHandle* form) {
    if (QWidget* focus = form->widget->focusWidget()) focus->clearFocus();
}

void SimulateKey(WidgetHandle* form, TKey key) {
    KeyOf qt = QtKey(key);
    SendKey(KeyTarget(form), qt.key, qt.modifiers, qt.text);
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
    form->widget->close();
}

}  // namespace widgetset
}  // namespace vorsilan
