#include "WidgetHandle_qt.h"

#include <QHash>
#include <QWidget>

namespace vorsilan::qtws {

namespace {

// Above zero while windows are built or destroyed: they report nothing meanwhile.
int quiet = 0;

QHash<const QObject*, WidgetHandle*>& Handles() {
    static QHash<const QObject*, WidgetHandle*> handles;
    return handles;
}

}  // namespace

Quiet::Quiet() {
    ++quiet;
}

Quiet::~Quiet() {
    --quiet;
}

void AttachHandle(QWidget* widget, WidgetHandle* handle) {
    Handles().insert(widget, handle);
}

void DetachHandle(QWidget* widget) {
    Handles().remove(widget);
}

QWidget* Widget(const TControl& control) {
    return control.Handle() ? control.Handle()->Widget : nullptr;
}

TControl* ControlOf(const QObject* widget) {
    WidgetHandle* handle = Handles().value(widget);
    return handle ? handle->Control : nullptr;
}

bool Reporting(const WidgetHandle* handle) {
    return quiet == 0 && handle && handle->Control;
}

}  // namespace vorsilan::qtws
