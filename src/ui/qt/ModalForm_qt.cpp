// A form shown as a modal dialog, and what only a dialog's controls have.
#include <QLabel>
#include <QPushButton>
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

void SetDefaultButton(WidgetHandle* button, bool isDefault) {
    if (auto* widget = qtws::WidgetAs<QPushButton>(button)) widget->setDefault(isDefault);
}

void SetShowsPath(WidgetHandle* label) {
    auto* widget = qtws::WidgetAs<QLabel>(label);
    if (!widget) return;
    // A label without a buddy shows an ampersand as it is.
    widget->setTextFormat(Qt::PlainText);
    widget->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

}  // namespace vorsilan::widgetset
