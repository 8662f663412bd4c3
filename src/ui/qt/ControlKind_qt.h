#pragma once

#include <QString>

#include "WidgetHandle_qt.h"

class QWidget;

// The Qt widgetset's row for each kind of control: the widget it is, what shows its caption, and
// who answers a screen reader for it.
namespace vorsilan::qtws {

struct QtKind {
    TControlKind Kind;
    // Makes the control's widget inside parent (null for a form), reporting its events.
    QWidget* (*Make)(WidgetHandle* handle, QWidget* parent);
    // Shows the caption; null where the kind draws none.
    void (*SetCaption)(QWidget* widget, const QString& caption);
    // Qt's own accessible interface for the widget reads it with its kind's role, and adds its
    // text, value and actions; otherwise the widgetset's answers (Accessibility_qt).
    bool ReadByQt;
};

const QtKind& QtKindOf(TControlKind kind);

}  // namespace vorsilan::qtws
