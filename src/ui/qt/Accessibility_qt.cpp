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
        : QAccessibleWidget(widget, QtRole(*control)) {}
    QAccessible::Role role() const override {
        TControl* control = ControlOf(object());
        return control ? QtRole(*control) : QAccessibleWidget::role();
    }
};

// Where Qt's own interface does not read a control as its kind's role (QtKind::ReadByWidgetset),
// the widget answers with that role; a form shown as a modal dialog is a dialog.
QAccessibleInterface* ComponentAccessible(const QString& /*className*/, QObject* object) {
    TControl* control = ControlOf(object);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!control || !widget || !QtKindOf(control->Kind()).ReadByWidgetset) return nullptr;
    return new TComponentAccessible(widget, control);
}

}  // namespace

void InstallAccessibility() {
    QAccessible::installFactory(ComponentAccessible);
}

QAccessible::Role QtRole(const TControl& control) {
    if (control.ReadAsDialog()) return QAccessible::Dialog;
    return QtKindOf(control.Kind()).Role;
}

}  // namespace vorsilan::qtws
