#pragma once

#include "ui/Control.h"

class QButtonGroup;
class QObject;
class QWidget;

namespace vorsilan {

// The Qt window of one control.
// Its fields are named as the Win32 widgetset's are.
struct WidgetHandle {
    TControl* Control = nullptr;
    QWidget* Widget = nullptr;
    QButtonGroup* Group = nullptr;  // a radio group's buttons
};

namespace qtws {

// Ties a widget to its handle, and unties it when the widget goes.
void AttachHandle(QWidget* widget, WidgetHandle* handle);
void DetachHandle(QWidget* widget);
// The Qt widget of a control, for the widgetset's own dialogs and for Qt-only tests.
QWidget* Widget(const TControl& control);
// The control a widget belongs to, or null.
TControl* ControlOf(const QObject* widget);
// Whether what the widget reports now is a change from outside, for its control: not while the
// program changes it itself (TOwnChange, which marks every control while windows are built or
// destroyed), nor once its control has gone.
bool Reporting(const WidgetHandle* handle);

}  // namespace qtws
}  // namespace vorsilan
