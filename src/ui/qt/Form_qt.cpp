// The window of a form: its frame and its activation.
#include <QWidget>

#include "ControlKind_qt.h"
#include "Widgetset_qt.h"
#include "ui/Form.h"
#include "ui/Widgetset.h"

namespace vorsilan {

using namespace qtws;

void qtws::CentreWindow(QWidget* window, QPoint centre) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(centre);
    window->move(frame.topLeft());
}

namespace widgetset {

TRect FrameBounds(const WidgetHandle* form) {
    return FromQt(form->Widget->frameGeometry());
}

void MoveFrameTo(WidgetHandle* form, TPoint topLeft) {
    form->Widget->move(topLeft.X, topLeft.Y);  // a window's position is its frame's
}

void SetMinimumClientSize(WidgetHandle* form, int width, int height) {
    form->Widget->setMinimumSize(width, height);
}

bool IsActive(const WidgetHandle* form) {
    return form->Widget->isActiveWindow();
}

void Activate(WidgetHandle* form) {
    form->Widget->activateWindow();
}

TWinControl* FocusedControl(const WidgetHandle* form) {
    return dynamic_cast<TWinControl*>(ControlOf(form->Widget->focusWidget()));
}

void ClearFocus(WidgetHandle* form) {
    QWidget* focus = form->Widget->focusWidget();
    if (!focus) return;
    TControl* control = ControlOf(focus);
    if (auto lose = control ? QtKindOf(control->Kind()).LoseFocus : nullptr)
        lose(focus);
    else
        focus->clearFocus();
}

}  // namespace widgetset
}  // namespace vorsilan
