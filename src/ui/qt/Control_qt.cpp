// The Qt widgets behind the controls, and what every control asks of its window.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

#include "Widgetset_qt.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Widgetset.h"

namespace vorsilan {

using namespace qtws;

namespace {

QWidget* CreateWidget(WidgetHandle* handle, QWidget* parent) {
    TControl& control = *handle->control;
    switch (control.Kind()) {
        case TControlKind::Form: return CreateFormWidget(handle);
        case TControlKind::Panel: return new QFrame(parent);
        case TControlKind::Label: return CreateLabelWidget(handle, parent);
        case TControlKind::Edit: {
            auto* edit = new QLineEdit(parent);
            QObject::connect(edit, &QLineEdit::textChanged, edit, [handle] {
                if (Reporting(handle)) static_cast<TEdit*>(handle->control)->WidgetTextChanged();
            });
            return edit;
        }
        case TControlKind::SpeedButton: {
            auto* button = new QToolButton(parent);
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoRaise(false);
            ReportClicks(button, handle);
            return button;
        }
        case TControlKind::RadioGroup: {
            auto* box = new QGroupBox(parent);
            box->setFocusPolicy(Qt::NoFocus);
            handle->group = new QButtonGroup(box);
            handle->group->setExclusive(true);
            return box;
        }
        case TControlKind::GroupButton: {
            auto* button = new QRadioButton(parent);
            WidgetHandle* group = control.Parent()->Handle();
            group->group->addButton(button);
            ReportClicks(button, handle);
            return button;
        }
        case TControlKind::BitBtn: {
            auto* button = new QPushButton(parent);
            button->setAutoDefault(false);
            button->setDefault(false);
            button->setFocusPolicy(Qt::StrongFocus);
            ReportClicks(button, handle);
            return button;
        }
        // Chooser hook: the list controls, made in ListBox_qt.cpp and ComboBox_qt.cpp.
        case TControlKind::ListBox:
        case TControlKind::OutlineListBox: return CreateListWidget(handle, parent);
        case TControlKind::ComboBox: return CreateComboWidget(handle, parent);
    }
    return nullptr;
}

}  // namespace

namespace widgetset {

WidgetHandle* CreateHandle(TControl& control) {
    auto* handle = new WidgetHandle{&control};
    Quiet quiet;
    QWidget* parent = control.Parent() ? control.Parent()->Handle()->widget : nullptr;
    handle->widget = CreateWidget(handle, parent);
    handle->widget->setObjectName(ToQt(control.Name()));
    AttachHandle(handle->widget, handle);
    InstallKeyFilter(handle->widget);
    if (parent) handle->widget->show();  // a child shows with its window
    return handle;
}

void DestroyHandle(WidgetHandle* handle) {
    Quiet quiet;
    QWidget* widget = handle->widget;
    // A focused window that goes would hand the focus on through the form's rules.
    if (QWidget* focus = QApplication::focusWidget();
        focus && (focus == widget || widget->isAncestorOf(focus)))
        focus->clearFocus();
    DetachHandle(widget);
    handle->control = nullptr;
    delete widget;
    delete handle;
}

void SetBounds(WidgetHandle* handle, const TRect& bounds) {
    handle->widget->setGeometry(ToQt(bounds));
}

TRect Bounds(const WidgetHandle* handle) {
    return FromQt(handle->widget->geometry());
}

void SetCaption(WidgetHandle* handle, const std::string& caption) {
    QWidget* widget = handle->widget;
    QString text = ToQt(caption);
    switch (handle->control->Kind()) {
        case TControlKind::Form: widget->setWindowTitle(text); break;
        case TControlKind::Label: static_cast<QLabel*>(widget)->setText(text); break;
        case TControlKind::RadioGroup: static_cast<QGroupBox*>(widget)->setTitle(text); break;
        case TControlKind::SpeedButton:
        case TControlKind::GroupButton:
        case TControlKind::BitBtn: static_cast<QAbstractButton*>(widget)->setText(text); break;
        case TControlKind::Panel:  // a panel's caption is never drawn here
        case TControlKind::Edit:
        case TControlKind::ListBox:  // chooser hook: lists have no caption
        case TControlKind::OutlineListBox:
        case TControlKind::ComboBox: break;
    }
}

void SetFont(WidgetHandle* handle, const TFont& font) {
    if (font.Name.empty()) return;
    handle->widget->setFont(QFont(ToQt(font.Name), font.Size));
}

void SetEnabled(WidgetHandle* handle, bool enabled) {
    handle->widget->setEnabled(enabled);
}

void SetVisible(WidgetHandle* handle, bool visible) {
    handle->widget->setVisible(visible);
}

bool IsShowing(const WidgetHandle* handle) {
    return handle->widget->isVisible();
}

void SetAccessibleText(WidgetHandle* handle, const std::string& name,
                       const std::string& description) {
    // Chooser hook: a drop-down box is named by its chosen item, as the desktop's rule has it; its
    // caption reaches a reader from its label.
    if (handle->control->Kind() != TControlKind::ComboBox)
        handle->widget->setAccessibleName(ToQt(name));
    handle->widget->setAccessibleDescription(ToQt(description));
}

TRect PreferredBounds(const WidgetHandle* handle) {
    QSize size = handle->widget->sizeHint();
    return {0, 0, size.width(), size.height()};
}

void SetFocus(WidgetHandle* handle) {
    handle->widget->setFocus(Qt::TabFocusReason);
}

void SimulateClick(WidgetHandle* handle) {
    QWidget* widget = handle->widget;
    if (!widget->isEnabled()) return;  // a disabled window takes no mouse input
    if (widget->focusPolicy() & Qt::ClickFocus) widget->setFocus(Qt::MouseFocusReason);
    QPointF at = QRectF(widget->rect()).center();
    // A radio button takes clicks on its mark and its text only; the user clicks the mark.
    if (handle->control->Kind() == TControlKind::GroupButton)
        at.setX(widget->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) / 2 + 1);
    QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void SetBevel(WidgetHandle* panel, TBevelCut outer) {
    auto* frame = static_cast<QFrame*>(panel->widget);
    frame->setFrameShape(outer == TBevelCut::bvNone ? QFrame::NoFrame : QFrame::Panel);
    frame->setFrameShadow(outer == TBevelCut::bvRaised ? QFrame::Raised : QFrame::Sunken);
}

void SetFocusControl(WidgetHandle* label, WidgetHandle* control) {
    static_cast<QLabel*>(label->widget)->setBuddy(control ? control->widget : nullptr);
}

std::string EditText(const WidgetHandle* edit) {
    return FromQt(static_cast<QLineEdit*>(edit->widget)->text());
}

void SetEditText(WidgetHandle* edit, const std::string& text) {
    static_cast<QLineEdit*>(edit->widget)->setText(ToQt(text));
}

void SelectAll(WidgetHandle* edit) {
    static_cast<QLineEdit*>(edit->widget)->selectAll();
}

std::string SelectedText(const WidgetHandle* edit) {
    return FromQt(static_cast<QLineEdit*>(edit->widget)->selectedText());
}

void SetChecked(WidgetHandle* button, bool checked) {
    auto* radio = static_cast<QRadioButton*>(button->widget);
    if (radio->isChecked() == checked) return;
    QButtonGroup* group = radio->group();
    // An exclusive group refuses to uncheck its last checked button.
    if (!checked && group) group->setExclusive(false);
    radio->setChecked(checked);
    if (!checked && group) group->setExclusive(true);
}

bool IsChecked(const WidgetHandle* button) {
    return static_cast<QRadioButton*>(button->widget)->isChecked();
}

}  // namespace widgetset
}  // namespace vorsilan
