#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <vector>

#include "WidgetHandle_qt.h"
#include "ui/ListItem.h"

class QAbstractButton;
class QWidget;

namespace vorsilan {
namespace qtws {

inline QString ToQt(const std::string& text) {
    return QString::fromStdString(text);
}
inline std::string FromQt(const QString& text) {
    return text.toStdString();
}
inline QRect ToQt(const TRect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}
inline TRect FromQt(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// The handle's widget as T, for a function of the seam that one component class calls. A widget
// that is no T means the seam was asked for a control of another kind: the caller's error,
// raised rather than passed over (std::logic_error).
template <typename T>
T* WidgetAs(const WidgetHandle* handle) {
    T* widget = handle ? qobject_cast<T*>(handle->Widget) : nullptr;
    if (!widget) throw std::logic_error("The widget is of another kind than the seam asked for");
    return widget;
}

// Builds the windows of the list boxes, plain and outline, and of the drop-down box, and gives
// their rows their items and selected item (ListBox_qt.cpp, ComboBox_qt.cpp).
QWidget* CreateListWidget(WidgetHandle* handle, QWidget* parent);
QWidget* CreateOutlineWidget(WidgetHandle* handle, QWidget* parent);
QWidget* CreateComboWidget(WidgetHandle* handle, QWidget* parent);
void SetListRows(QWidget* widget, const std::vector<TListItem>& items);
int ListRow(const QWidget* widget);
void SetListRow(QWidget* widget, int index);
void SetTreeRows(QWidget* widget, const std::vector<TListItem>& items);
int TreeRow(const QWidget* widget);
void SetTreeRow(QWidget* widget, int index);
int ComboRow(const QWidget* widget);
void SetComboRow(QWidget* widget, int index);

// The widgets that report their events (Events_qt): a form's window, a label, the key filter
// every window of a form gets, and the clicks of a button.
QWidget* CreateFormWidget(WidgetHandle* handle);
QWidget* CreateLabelWidget(WidgetHandle* handle, QWidget* parent);
void InstallKeyFilter(QWidget* widget);
void ReportClicks(QAbstractButton* button, WidgetHandle* handle);

// A key the component layer knows by name, as Qt's key event has it: its key, its modifiers and
// the text it types. One table (Events_qt) serves both ways: the user's keys read into TKey, and
// the keys a test presses.
struct QtKey {
    TKey Key;
    Qt::Key Code;
    Qt::KeyboardModifiers Modifiers;
    const char* Text;
};
const QtKey& QtKeyOf(TKey key);

// Moves a window so that its frame is centred on centre. Before the window is first shown its
// frame is not known yet and the client area is centred instead.
void CentreWindow(QWidget* window, QPoint centre);

}  // namespace qtws
}  // namespace vorsilan
