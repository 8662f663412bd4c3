// What the widgets report, translated into the components' few events: a form's resizing,
// activation, close box and Tab, the keys of the component layer's rules before any widget
// sees them, a label's font, every button's click. Every decision is the components'.
#include <QAbstractButton>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

#include "Widgetset_qt.h"
#include "ui/Form.h"
#include "ui/Label.h"

namespace vorsilan::qtws {

namespace {

TForm& FormOf(WidgetHandle* handle) {
    return static_cast<TForm&>(*handle->Control);
}

// A label that sizes itself again whenever the font it is drawn in changes, which for a widget
// is known only once it is polished. Its buddy's shortcut does nothing: the form takes Alt and
// the letter (KeyFilter).
class LabelWidget : public QLabel {
public:
    LabelWidget(WidgetHandle* handle, QWidget* parent) : QLabel(parent), handle_(handle) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Shortcut) return true;
        bool handled = QLabel::event(event);
        if ((event->type() == QEvent::Polish || event->type() == QEvent::FontChange) &&
            Reporting(handle_))
            static_cast<TLabel*>(handle_->Control)->WidgetFontChanged();
        return handled;
    }

private:
    WidgetHandle* handle_;
};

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
        else if (event->type() == QEvent::WindowDeactivate && Reporting(handle_))
            FormOf(handle_).WidgetDeactivated();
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

// Each of TKey's keys, in its order.
constexpr QtKey kKeys[] = {
    {TKey::Tab, Qt::Key_Tab, Qt::NoModifier, "\t"},
    {TKey::BackTab, Qt::Key_Backtab, Qt::ShiftModifier, ""},
    {TKey::Return, Qt::Key_Return, Qt::NoModifier, "\r"},
    {TKey::Enter, Qt::Key_Enter, Qt::KeypadModifier, "\r"},
    {TKey::Space, Qt::Key_Space, Qt::NoModifier, " "},
    {TKey::Escape, Qt::Key_Escape, Qt::NoModifier, "\x1b"},
    {TKey::Left, Qt::Key_Left, Qt::NoModifier, ""},
    {TKey::Right, Qt::Key_Right, Qt::NoModifier, ""},
    {TKey::Up, Qt::Key_Up, Qt::NoModifier, ""},
    {TKey::Down, Qt::Key_Down, Qt::NoModifier, ""},
    {TKey::Home, Qt::Key_Home, Qt::NoModifier, ""},
    {TKey::End, Qt::Key_End, Qt::NoModifier, ""},
    {TKey::Backspace, Qt::Key_Backspace, Qt::NoModifier, "\b"},
};
static_assert(IsKeyTable(kKeys), "one row for each key, in TKey's order");

bool ToKey(const QKeyEvent& event, TKey& key) {
    for (const QtKey& row : kKeys) {
        if (row.Code != event.key()) continue;
        key = row.Key;
        return true;
    }
    return false;
}

// Alt with a letter or digit (not Ctrl, which AltGr may bring), as the letter in upper case.
bool ToAltKey(const QKeyEvent& event, char& letter) {
    Qt::KeyboardModifiers modifiers = event.modifiers();
    if (!(modifiers & Qt::AltModifier) || (modifiers & Qt::ControlModifier)) return false;
    int key = event.key();
    if (!((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)))
        return false;
    letter = static_cast<char>(key);  // Qt's codes of these keys are their upper-case letters
    return true;
}

// Hands the keys of the component layer's rules to the form, before the widget sees them. Alt
// and a letter are the form's too: claimed at the shortcut override, they reach no shortcut.
class KeyFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        TKey key;
        char letter = 0;
        bool alt = ToAltKey(*keyEvent, letter);
        if (!alt && (event->type() != QEvent::KeyPress || !ToKey(*keyEvent, key))) return false;
        TControl* control = ControlOf(watched);
        if (!control || !control->Form() || !Reporting(control->Handle())) return false;
        TForm* form = control->Form();
        auto* widget = static_cast<QWidget*>(watched);
        // Keys the focused widget passed on to its parents were handled already.
        if (widget != Widget(*form) && widget != Widget(*form)->focusWidget()) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (alt) return form->WidgetAltKey(letter);
        auto* target = control == form ? nullptr : dynamic_cast<TWinControl*>(control);
        return form->WidgetKeyDown(target, key, keyEvent->isAutoRepeat());
    }
};

}  // namespace

const QtKey& QtKeyOf(TKey key) {
    return kKeys[static_cast<std::size_t>(key)];
}

QWidget* CreateFormWidget(WidgetHandle* handle) {
    return new FormWidget(handle);
}

void InstallKeyFilter(QWidget* widget) {
    static KeyFilter filter;
    widget->installEventFilter(&filter);
}

QWidget* CreateLabelWidget(WidgetHandle* handle, QWidget* parent) {
    return new LabelWidget(handle, parent);
}

void ReportClicks(QAbstractButton* button, WidgetHandle* handle) {
    QObject::connect(button, &QAbstractButton::clicked, button, [handle] {
        if (Reporting(handle)) handle->Control->WidgetClicked();
    });
}

}  // namespace vorsilan::qtws
