#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "Form.h"
#include "Panel.h"

namespace vorsilan {
namespace {

// A plain QWidget window reads as a "filler", and a QFrame as a "frame", the role of a window:
// a reader would miss the one window and announce three that do not exist.
QAccessibleInterface* StandInAccessible(const QString& /*className*/, QObject* object) {
    if (auto* form = qobject_cast<TForm*>(object)) {
        if (form->isWindow()) return new QAccessibleWidget(form, QAccessible::Window);
    }
    if (auto* panel = qobject_cast<TPanel*>(object))
        return new QAccessibleWidget(panel, QAccessible::Pane);
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    QAccessible::installFactory(StandInAccessible);
}

}  // namespace vorsilan
