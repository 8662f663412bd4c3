// The Qt widget of the drop-down box.
#include <QAbstractItemView>
#include <QComboBox>

#include "Widgetset_qt.h"
#include "ui/ComboBox.h"
#include "ui/Widgetset.h"

namespace vorsilan {

using namespace qtws;

namespace {

QComboBox* Box(const WidgetHandle* handle) {
    return static_cast<QComboBox*>(handle->widget);
}

}  // namespace

QWidget* qtws::CreateComboWidget(WidgetHandle* handle, QWidget* parent) {
    auto* box = new QComboBox(parent);
    // A list that drops down below the box. The style's own popup, laid over the box at the
    // current item, stayed unpainted on X11 whenever the current item was not the first.
    box->setStyleSheet("QComboBox { combobox-popup: 0; }");
    QObject::connect(box, &QComboBox::activated, box, [handle] {
        if (Reporting(handle)) static_cast<TComboBox*>(handle->control)->WidgetSelected();
    });
    return box;
}

namespace widgetset {

void SetComboItems(WidgetHandle* box, const std::vector<std::string>& items) {
    Box(box)->clear();
    for (const std::string& item : items) Box(box)->addItem(ToQt(item));
    Box(box)->setCurrentIndex(-1);
}

int ComboItemIndex(const WidgetHandle* box) {
    return Box(box)->currentIndex();
}

void SetComboItemIndex(WidgetHandle* box, int index) {
    Box(box)->setCurrentIndex(index);
}

bool IsDroppedDown(const WidgetHandle* box) {
    return Box(box)->view()->isVisible();
}

void CloseDropDown(WidgetHandle* box, bool pick) {
    QComboBox* widget = Box(box);
    int row = widget->view()->currentIndex().row();
    widget->hidePopup();
    if (!pick || row < 0) return;
    widget->setCurrentIndex(row);
    emit widget->activated(row);
}

void SimulateSelect(WidgetHandle* box, int index) {
    QComboBox* widget = Box(box);
    if (index < 0 || index >= widget->count()) return;
    widget->setCurrentIndex(index);
    emit widget->activated(index);
}

}  // namespace widgetset
}  // namespace vorsilan
