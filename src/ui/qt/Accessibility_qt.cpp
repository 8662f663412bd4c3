#include "Accessibility_qt.h"

#include <QAccessibleWidget>
#include <QWidget>

#include "ControlKind_qt.h"
#include "Widgetset_qt.h"
#include "ui/Form.h"

namespace vorsilan::qtws {
namespace {

// A widget that answers with its control's role, asked afresh each time: a form becomes a dialog
// when it is shown modal, and Qt may make a window's interface before that (Qt 6.8 does, when the
// window is made) and keeps it.
class TComponentAccessible : public QAccessibleWidget {
public:
    TComponentAccessible(QWidget* widget, TControl* control)
        : QAccessibleWidget(widget, QtRole(control->ReaderRole())) {}
    QAccessible::Role role() const override {
        TControl* control = ControlOf(object());
        return control ? QtRole(control->ReaderRole()) : QAccessibleWidget::role();
    }
};

// Where Qt's own interface does not read a control as its kind's role (QtKind::ReadByQt), the
// widget answers with that role; a form shown as a modal dialog is a dialog.
QAccessibleInterface* ComponentAccessible(const QString& /*className*/, QObject* object) {
    TControl* control = ControlOf(object);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!control || !widget || QtKindOf(control->Kind()).ReadByQt) return nullptr;
    return new TComponentAccessible(widget, control);
}

}  // namespace

void InstallAccessibility() {
    QAccessible::installFactory(ComponentAccessible);
}

QAccessible::Role QtRole(TAccessibleRole role) {
    switch (role) {
        case TAccessibleRole::Window: return QAccessible::Window;
        case TAccessibleRole::Dialog: return QAccessible::Dialog;
        case TAccessibleRole::Pane: return QAccessible::Pane;
        case TAccessibleRole::StaticText: return QAccessible::StaticText;
        case TAccessibleRole::EditableText: return QAccessible::EditableText;
        case TAccessibleRole::PushButton: return QAccessible::PushButton;
        case TAccessibleRole::Grouping: return QAccessible::Grouping;
        case TAccessibleRole::RadioButton: return QAccessible::RadioButton;
        case TAccessibleRole::List: return QAccessible::List;
        case TAccessibleRole::Outline: return QAccessible::Tree;
        case TAccessibleRole::ComboBox: return QAccessible::ComboBox;
    }
    return QAccessible::NoRole;
}

}  // namespace vorsilan::qtws
