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
// False while windows are being built or destroyed: a window then reports nothing.
bool Reporting(const WidgetHandle* handle);
// While one lives, windows are being built or destroyed.
class Quiet {
public:
    Quiet();
    ~Quiet();
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
};

}  // namespace qtws
}  // namespace vorsilan
