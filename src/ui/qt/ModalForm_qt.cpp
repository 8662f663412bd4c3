// A form shown as a modal dialog.
#include <QWidget>

#include "Widgetset_qt.h"
#include "ui/Widgetset.h"

namespace vorsilan::widgetset {

void BeginModal(WidgetHandle* form, WidgetHandle* owner) {
    QWidget* window = form->widget;
    // No help button, no resizing: a fixed little dialog above its owner.
    window->setParent(owner ? owner->widget : nullptr,
                      Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setWindowModality(Qt::ApplicationModal);
    window->setFixedSize(window->size());
}

void EndModal(WidgetHandle* form, WidgetHandle* owner) {
    if (owner) owner->widget->activateWindow();
    form->widget->hide();
}

}  // namespace vorsilan::widgetset
