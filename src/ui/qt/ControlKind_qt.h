#pragma once

#include <QPointF>
#include <QString>
#include <vector>

#include "WidgetHandle_qt.h"
#include "ui/ListItem.h"

class QWidget;

// The Qt widgetset's row for each kind of control: the widget it is, what shows its caption,
// who answers a screen reader for it, the state it has and a list's items, how it gives up the
// focus, and where a test clicks it. Every member is Required: a row that leaves one out does not
// compile.
namespace vorsilan::qtws {

struct QtKind {
    Required<TControlKind> Kind;
    // Makes the control's widget inside parent (null for a form), reporting its events and
    // every change of its state. No widget checks itself: the component layer does.
    Required<QWidget* (*)(WidgetHandle* handle, QWidget* parent)> Make;
    // Shows the caption; null where the kind draws none.
    Required<void (*)(QWidget* widget, const QString& caption)> SetCaption;
    // Qt's own accessible interface for the widget reads it with its kind's role, and adds its
    // text, value and actions; otherwise the widgetset's answers (Accessibility_qt).
    Required<bool> ReadByQt;
    // The state of the kinds that have it, as the widget shows it; null where a kind has none
    // (the seam then raises std::logic_error rather than do nothing).
    Required<bool (*)(const QWidget* widget)> Checked;
    Required<void (*)(QWidget* widget, bool checked)> SetChecked;
    Required<QString (*)(const QWidget* widget)> Text;
    Required<void (*)(QWidget* widget, const QString& text)> SetText;
    Required<int (*)(const QWidget* widget)> ItemIndex;
    Required<void (*)(QWidget* widget, int index)> SetItemIndex;
    Required<void (*)(QWidget* widget, const std::vector<TListItem>& items)> SetListItems;
    // Takes the keyboard focus off the widget (an edit keeps its selection, as on Windows).
    Required<void (*)(QWidget* widget)> LoseFocus;
    // The point in the widget where a test's click lands, as the user clicks it.
    Required<QPointF (*)(const QWidget* widget)> ClickPoint;
};

const QtKind& QtKindOf(TControlKind kind);

}  // namespace vorsilan::qtws
