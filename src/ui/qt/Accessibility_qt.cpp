#include "Accessibility_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "Widgetset_qt.h"

namespace vorsilan::qtws {
namespace {

// A plain QWidget window reads as a "filler", and a QFrame as a "frame", the role of a window:
// a reader would miss the one window and announce three that do not exist. A form is a
// top-level frame named by its caption, and a panel is a panel.
QAccessibleInterface* ComponentAccessible(const QString& /*className*/, QObject* object) {
    TControl* control = ControlOf(object);
    if (!control) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    switch (control->Kind()) {
        case TControlKind::Form:
            // Chooser hook: a form shown as a modal dialog reads as a dialog.
            if (widget->isWindow())
                return new QAccessibleWidget(widget, widget->windowType() == Qt::Dialog
                                                         ? QAccessible::Dialog
                                                         : QAccessible::Window);
            break;
        case TControlKind::Panel: return new QAccessibleWidget(widget, QAccessible::Pane);
        default: break;
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    QAccessible::installFactory(ComponentAccessible);
}

}  // namespace vorsilan::qtws
