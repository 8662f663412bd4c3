#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <string>

#include "ui/Control.h"

class QButtonGroup;
class QWidget;

namespace vorsilan {

// The Qt window of one control.
struct WidgetHandle {
    TControl* control = nullptr;
    QWidget* widget = nullptr;
    QButtonGroup* group = nullptr;  // a radio group's buttons
};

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

// The Qt widget of a control, for the widgetset's own dialogs and for Qt-only tests.
QWidget* Widget(const TControl& control);
// The control a widget belongs to, or null.
TControl* ControlOf(const QObject* widget);
// False while windows are being built or destroyed: a window then reports nothing.
bool Reporting(const WidgetHandle* handle);

// The resource of a glyph's artwork, e.g. ":/glyphs/ok.xpm"; its 2x drawing is beside it.
QString GlyphResource(const std::string& glyph);

// Builds the windows of the list boxes and of the drop-down box (ListBox_qt.cpp, ComboBox_qt.cpp).
QWidget* CreateListWidget(WidgetHandle* handle, QWidget* parent);
QWidget* CreateComboWidget(WidgetHandle* handle, QWidget* parent);

// Builds the window of a form, and the key filter every window of a form gets.
QWidget* CreateFormWidget(WidgetHandle* handle);
void InstallKeyFilter(QWidget* widget);

// Moves a window so that its frame is centred on centre. Before the window is first shown its
// frame is not known yet and the client area is centred instead.
void CentreWindow(QWidget* window, QPoint centre);
void CentreOnPrimaryScreen(QWidget* window);

// Tells assistive technology what the components are; the interfaces it installs are asked
// before the toolkit's own. Called once the QApplication exists.
void InstallAccessibility();

}  // namespace qtws
}  // namespace vorsilan
