// What every control asks of its Qt widget; the widget of each kind is ControlKind_qt's.
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <string>

#include "ControlKind_qt.h"
#include "Widgetset_qt.h"
#include "ui/Form.h"
#include "ui/Widgetset.h"

namespace vorsilan {

using namespace qtws;

namespace {

const QtKind& RowOf(const WidgetHandle* handle) {
    return QtKindOf(handle->Control->Kind());
}

}  // namespace

namespace widgetset {

WidgetHandle* CreateHandle(TControl& control) {
    auto* handle = new WidgetHandle{&control};
    TOwnChange quiet(TOwnChange::EveryControl);
    QWidget* parent = control.Parent() ? control.Parent()->Handle()->Widget : nullptr;
    handle->Widget = QtKindOf(control.Kind()).Make(handle, parent);
    handle->Widget->setObjectName(ToQt(control.Name()));
    AttachHandle(handle->Widget, handle);
    InstallKeyFilter(handle->Widget);
    if (parent) handle->Widget->show();  // a child shows with its window
    return handle;
}

void DestroyHandle(WidgetHandle* handle) {
    TOwnChange quiet(TOwnChange::EveryControl);
    QWidget* widget = handle->Widget;
    // A focused window that goes would hand the focus on through the form's rules.
    if (QWidget* focus = QApplication::focusWidget();
        focus && (focus == widget || widget->isAncestorOf(focus)))
        focus->clearFocus();
    DetachHandle(widget);
    handle->Control = nullptr;
    delete widget;
    delete handle;
}

void SetBounds(WidgetHandle* handle, const TRect& bounds) {
    handle->Widget->setGeometry(ToQt(bounds));
}

TRect Bounds(const WidgetHandle* handle) {
    return FromQt(handle->Widget->geometry());
}

void SetCaption(WidgetHandle* handle, const std::string& caption) {
    if (auto set = RowOf(handle).SetCaption) set(handle->Widget, ToQt(caption));
}

void SetFont(WidgetHandle* handle, const TFont& font) {
    if (font.Name.empty()) return;
    handle->Widget->setFont(QFont(ToQt(font.Name), font.Size));
}

void SetEnabled(WidgetHandle* handle, bool enabled) {
    handle->Widget->setEnabled(enabled);
}

void SetVisible(WidgetHandle* handle, bool visible) {
    handle->Widget->setVisible(visible);
}

bool IsShowing(const WidgetHandle* handle) {
    return handle->Widget->isVisible();
}

void SetAccessibleText(WidgetHandle* handle, const std::string& name,
                       const std::string& description) {
    QWidget* widget = handle->Widget;
    widget->setAccessibleName(ToQt(name));
    QString text = ToQt(description);
    if (text == widget->accessibleDescription()) return;
    widget->setAccessibleDescription(text);
    // Orca speaks a changed description only of the object it follows, and in a focused list
    // that is the current row. Announced as the focus again, once the change is done (a list
    // refills its rows after), the control is heard as when it took the focus: with it.
    if (!widget->hasFocus()) return;
    QTimer::singleShot(0, widget, [widget] {
        if (!widget->hasFocus()) return;
        QAccessibleEvent focus(widget, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    });
}

TRect PreferredBounds(const WidgetHandle* handle) {
    QSize size = handle->Widget->sizeHint();
    return {0, 0, size.width(), size.height()};
}

void SetFocus(WidgetHandle* handle, TFocusCause cause) {
    QWidget* widget = handle->Widget;
    // The style draws the focus cue once the keyboard has moved the focus in the window, which
    // Qt notes itself only for its own Tab and shortcuts.
    if (cause == TFocusCause::Keyboard) widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    // Not as a Tab: an edit would select its text, which only the component layer decides. From
    // another window (a form activated) it is a change of window, which leaves the edit there
    // its selection, as every edit keeps it on Windows.
    QWidget* focus = QApplication::focusWidget();
    bool otherWindow = focus && focus->window() != widget->window();
    widget->setFocus(otherWindow ? Qt::ActiveWindowFocusReason : Qt::OtherFocusReason);
}

void SetBevel(WidgetHandle* panel, TBevelCut outer) {
    auto* frame = WidgetAs<QFrame>(panel);
    if (!frame) return;
    frame->setFrameShape(outer == TBevelCut::bvNone ? QFrame::NoFrame : QFrame::Panel);
    frame->setFrameShadow(outer == TBevelCut::bvRaised ? QFrame::Raised : QFrame::Sunken);
}

void SetFocusControl(WidgetHandle* label, WidgetHandle* control) {
    // The buddy underlines the marked letter and tells a reader which control the label names;
    // Alt and the letter go to the form (Events_qt).
    if (auto* widget = WidgetAs<QLabel>(label))
        widget->setBuddy(control ? control->Widget : nullptr);
}

void SetShowsPath(WidgetHandle* label) {
    auto* widget = WidgetAs<QLabel>(label);
    if (!widget) return;
    // A label without a buddy shows an ampersand as it is.
    widget->setTextFormat(Qt::PlainText);
    widget->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

std::string EditText(const WidgetHandle* edit) {
    return FromQt(RowPart(RowOf(edit), &QtKind::Text, "text").Get(edit->Widget));
}

void SetEditText(WidgetHandle* edit, const std::string& text) {
    RowPart(RowOf(edit), &QtKind::Text, "text").Set(edit->Widget, ToQt(text));
}

bool IsChecked(const WidgetHandle* button) {
    return RowPart(RowOf(button), &QtKind::Check, "check").Get(button->Widget);
}

void SetChecked(WidgetHandle* button, bool checked) {
    RowPart(RowOf(button), &QtKind::Check, "check").Set(button->Widget, checked);
}

int ItemIndex(const WidgetHandle* list) {
    return RowPart(RowOf(list), &QtKind::ItemIndex, "selected item").Get(list->Widget);
}

void SetItemIndex(WidgetHandle* list, int index) {
    RowPart(RowOf(list), &QtKind::ItemIndex, "selected item").Set(list->Widget, index);
}

void SetListItems(WidgetHandle* list, const std::vector<TListItem>& items) {
    RowPart(RowOf(list), &QtKind::SetListItems, "list items")(list->Widget, items);
}

void SelectAll(WidgetHandle* edit) {
    if (auto* widget = WidgetAs<QLineEdit>(edit)) widget->selectAll();
}

std::string SelectedText(const WidgetHandle* edit) {
    auto* widget = WidgetAs<QLineEdit>(edit);
    return widget ? FromQt(widget->selectedText()) : std::string();
}

}  // namespace widgetset
}  // namespace vorsilan
