/*
 * Maps each attached widget to its handle through one shared table that owns neither, so a bare
 * QObject leads back to its control.
 */
#include "WidgetHandle_qt.h"

#include <QHash>
#include <QWidget>

namespace vorsilan::qtws {

namespace {

QHash<const QObject*, WidgetHandle*>& Handles() {
    static QHash<const QObject*, WidgetHandle*> handles;
    return handles;
}

}  // namespace

void AttachHandle(QWidget* widget, WidgetHandle* handle) {
    // Attaching the same widget again replaces its earlier handle.
    Handles().insert(widget, handle);
}

void DetachHandle(QWidget* widget) {
    // Without this the table would keep a dangling key; an unknown widget is ignored.
    Handles().remove(widget);
}

QWidget* Widget(const TControl& control) {
    return control.Handle() ? control.Handle()->Widget : nullptr;
}

TControl* ControlOf(const QObject* widget) {
    // An unattached widget yields a null handle here.
    WidgetHandle* handle = Handles().value(widget);
    return handle ? handle->Control : nullptr;
}

bool Reporting(const WidgetHandle* handle) {
    return handle && handle->Control && !handle->Control->InOwnChange();
}

}  // namespace vorsilan::qtws
