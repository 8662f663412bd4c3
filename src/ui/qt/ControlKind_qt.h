#pragma once

#include <QAccessible>
#include <QPointF>
#include <QString>
#include <vector>

#include "WidgetHandle_qt.h"
#include "ui/ListItem.h"

class QWidget;

// The Qt widgetset's row for each kind of control: the widget it is, the role a reader hears it
// as, and what the kind has beyond that: what shows its caption, its state and a list's items,
// how it gives up the focus, and where a test clicks it. A row states only what its kind has;
// one without its widget or role does not compile.
namespace vorsilan::qtws {

struct QtKind {
    TControlKind Kind;
    // Makes the control's widget inside parent (null for a form), reporting its events and
    // every change of its state. No widget checks itself: the component layer does.
    Required<QWidget* (*)(WidgetHandle* handle, QWidget* parent)> Make;
    // The role a reader hears it as. Qt's own accessible interface for the widget reads it so,
    // and adds its text, value and actions, unless the widgetset answers for it.
    Required<QAccessible::Role> Role;
    // Qt's own interface would read the widget as another role: the widgetset's answers
    // (Accessibility_qt).
    bool ReadByWidgetset = false;
    // Shows the caption; null where the kind draws none.
    void (*SetCaption)(QWidget* widget, const QString& caption) = nullptr;
    // The state of the kinds that have it, as the widget shows it, read and set; empty where a
    // kind has none (the seam then raises std::logic_error rather than do nothing).
    TKindState<bool(const QWidget*), void(QWidget*, bool)> Check = {};
    TKindState<QString(const QWidget*), void(QWidget*, const QString&)> Text = {};
    TKindState<int(const QWidget*), void(QWidget*, int)> ItemIndex = {};
    void (*SetListItems)(QWidget* widget, const std::vector<TListItem>& items) = nullptr;
    // Takes the keyboard focus off the widget where clearFocus alone does not do as Windows does
    // (an edit keeps its selection); null for clearFocus.
    void (*LoseFocus)(QWidget* widget) = nullptr;
    // The point in the widget where a test's click lands, where the user clicks it elsewhere
    // than in its middle; null for the middle.
    QPointF (*ClickPoint)(const QWidget* widget) = nullptr;
};

const QtKind& QtKindOf(TControlKind kind);

}  // namespace vorsilan::qtws
