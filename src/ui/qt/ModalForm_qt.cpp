// A form shown as a modal dialog.
#include <QWidget>

#include "Widgetset_qt.h"
#include "ui/Widgetset.h"

namespace vorsilan::widgetset {

void BeginModal(WidgetHandle* form, WidgetHandle* owner) {
    QWidget* window = form->Widget;
    // No help button, no resizing: a fixed little dialog above its owner.
    window->setParent(owner ? owner->Widget : nullptr,
                      Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setWindowModality(Qt::ApplicationModal);
    window->setFixedSize(window->size());
}

void EndModal(WidgetHandle* form, WidgetHandle* owner) {
    if (owner) owner->Widget->activateWindow();
    form->Widget->hide();
}

}  // namespace vorsilan::widgetset
