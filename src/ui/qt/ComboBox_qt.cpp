// The Qt widget of the drop-down box.
#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>

#include "Widgetset_qt.h"
#include "ui/ComboBox.h"
#include "ui/Widgetset.h"

namespace vorsilan {

using namespace qtws;

QWidget* qtws::CreateComboWidget(WidgetHandle* handle, QWidget* parent) {
    auto* box = new QComboBox(parent);
    // A list that drops down below the box. The style's own popup, laid over the box at the
    // current item, stayed unpainted on X11 whenever the current item was not the first.
    box->setStyleSheet("QComboBox { combobox-popup: 0; }");
    QObject::connect(box, &QComboBox::activated, box, [handle] {
        if (Reporting(handle)) static_cast<TComboBox*>(handle->Control)->WidgetSelected();
    });
    // A reader selects in the list of the closed box (Qt offers no other way): the box shows
    // that item, as the user's pick would.
    QObject::connect(box->view()->selectionModel(), &QItemSelectionModel::selectionChanged, box,
                     [handle, box] {
                         QModelIndexList rows = box->view()->selectionModel()->selectedRows();
                         if (!Reporting(handle) || box->view()->isVisible() || rows.isEmpty() ||
                             rows.front().row() == box->currentIndex())
                             return;
                         box->setCurrentIndex(rows.front().row());
                         static_cast<TComboBox*>(handle->Control)->WidgetIndexChanged();
                     });
    return box;
}

int qtws::ComboRow(const QWidget* widget) {
    return static_cast<const QComboBox*>(widget)->currentIndex();
}

void qtws::SetComboRow(QWidget* widget, int index) {
    static_cast<QComboBox*>(widget)->setCurrentIndex(index);
}

namespace widgetset {

void SetComboItems(WidgetHandle* box, const std::vector<std::string>& items) {
    auto* widget = WidgetAs<QComboBox>(box);
    if (!widget) return;
    widget->clear();
    for (const std::string& item : items) widget->addItem(ToQt(item));
    widget->setCurrentIndex(-1);
}

bool IsDroppedDown(const WidgetHandle* box) {
    auto* widget = WidgetAs<QComboBox>(box);
    return widget && widget->view()->isVisible();
}

void CloseDropDown(WidgetHandle* box, bool pick) {
    auto* widget = WidgetAs<QComboBox>(box);
    if (!widget) return;
    int row = widget->view()->currentIndex().row();
    widget->hidePopup();
    if (!pick || row < 0) return;
    widget->setCurrentIndex(row);
    emit widget->activated(row);
}

}  // namespace widgetset
}  // namespace vorsilan
