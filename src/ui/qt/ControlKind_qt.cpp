// The widget of each kind of control, in one table.
#include "ControlKind_qt.h"

#include <QButtonGroup>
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
#include "ui/RadioGroup.h"

namespace vorsilan::qtws {

namespace {

// A radio button that does not check itself when clicked: its group checks it. What checks it
// otherwise (a reader's Toggle, which calls QAbstractButton::toggle) it reports.
class RadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override {}
};

// The parent goes unused because a form is a top-level window.
QWidget* MakeForm(WidgetHandle* handle, QWidget* /*parent*/) {
    return CreateFormWidget(handle);
}

QWidget* MakePanel(WidgetHandle* /*handle*/, QWidget* parent) {
    return new QFrame(parent);
}

QWidget* MakeEdit(WidgetHandle* handle, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [handle] {
        if (Reporting(handle)) static_cast<TEdit*>(handle->Control)->WidgetTextChanged();
    });
    return edit;
}

QWidget* MakeSpeedButton(WidgetHandle* handle, QWidget* parent) {
    auto* button = new QToolButton(parent);
    // A click must leave the focus on the control that has it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    ReportClicks(button, handle);
    return button;
}

QWidget* MakeRadioGroup(WidgetHandle* handle, QWidget* parent) {
    auto* box = new QGroupBox(parent);
    box->setFocusPolicy(Qt::NoFocus);
    handle->Group = new QButtonGroup(box);
    handle->Group->setExclusive(true);
    return box;
}

QWidget* MakeGroupButton(WidgetHandle* handle, QWidget* parent) {
    auto* button = new RadioButton(parent);
    if (QButtonGroup* group = handle->Control->Parent()->Handle()->Group) group->addButton(button);
    ReportClicks(button, handle);
    QObject::connect(button, &QAbstractButton::toggled, button, [handle] {
        if (Reporting(handle)) static_cast<TGroupButton*>(handle->Control)->WidgetCheckChanged();
    });
    return button;
}

QWidget* MakeBitBtn(WidgetHandle* handle, QWidget* parent) {
    auto* button = new QPushButton(parent);
    // In a QDialog a push button is auto-default unless told otherwise, and would answer Enter
    // merely by having the focus.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    ReportClicks(button, handle);
    return button;
}

void SetTitle(QWidget* widget, const QString& caption) {
    widget->setWindowTitle(caption);
}

void SetLabelText(QWidget* widget, const QString& caption) {
    static_cast<QLabel*>(widget)->setText(caption);
}

void SetGroupTitle(QWidget* widget, const QString& caption) {
    static_cast<QGroupBox*>(widget)->setTitle(caption);
}

void SetButtonText(QWidget* widget, const QString& caption) {
    static_cast<QAbstractButton*>(widget)->setText(caption);
}

QString EditText(const QWidget* widget) {
    return static_cast<const QLineEdit*>(widget)->text();
}

void SetEditText(QWidget* widget, const QString& text) {
    static_cast<QLineEdit*>(widget)->setText(text);
}

bool RadioChecked(const QWidget* widget) {
    return static_cast<const QRadioButton*>(widget)->isChecked();
}

void SetRadioChecked(QWidget* widget, bool checked) {
    auto* radio = static_cast<QRadioButton*>(widget);
    if (radio->isChecked() == checked) return;
    QButtonGroup* group = radio->group();
    // An exclusive group refuses to uncheck its last checked button.
    if (!checked && group) group->setExclusive(false);
    radio->setChecked(checked);
    if (!checked && group) group->setExclusive(true);
}

// Qt's edit drops its selection with the focus; a Windows edit keeps it.
void EditLoseFocus(QWidget* widget) {
    auto* edit = static_cast<QLineEdit*>(widget);
    int start = edit->selectionStart(), end = edit->selectionEnd();
    bool backwards = edit->cursorPosition() == start;
    edit->clearFocus();
    if (start >= 0)
        edit->setSelection(backwards ? end : start, backwards ? start - end : end - start);
}

// A radio button takes clicks on its mark and its text only; the user clicks the mark.
QPointF RadioMark(const QWidget* widget) {
    return {widget->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) / 2.0 + 1,
            QRectF(widget->rect()).center().y()};
}

// A plain QWidget window reads as a "filler" and a QFrame as a "frame", the role of a window: a
// reader would miss the one window and announce others that do not exist. Those two answer
// with their kind's role themselves. A panel's caption is never drawn here.
constexpr QtKind kKinds[] = {
    // clang-format off
    {.Kind = TControlKind::Form, .Make = MakeForm, .Role = QAccessible::Window,
     .ReadByWidgetset = true, .SetCaption = SetTitle},
    {.Kind = TControlKind::Panel, .Make = MakePanel, .Role = QAccessible::Pane,
     .ReadByWidgetset = true},
    {.Kind = TControlKind::Label, .Make = CreateLabelWidget, .Role = QAccessible::StaticText,
     .SetCaption = SetLabelText},
    {.Kind = TControlKind::Edit, .Make = MakeEdit, .Role = QAccessible::EditableText,
     .Text = {EditText, SetEditText}, .LoseFocus = EditLoseFocus},
    {.Kind = TControlKind::SpeedButton, .Make = MakeSpeedButton, .Role = QAccessible::Button,
     .SetCaption = SetButtonText},
    {.Kind = TControlKind::RadioGroup, .Make = MakeRadioGroup, .Role = QAccessible::Grouping,
     .SetCaption = SetGroupTitle},
    {.Kind = TControlKind::GroupButton, .Make = MakeGroupButton, .Role = QAccessible::RadioButton,
     .SetCaption = SetButtonText, .Check = {RadioChecked, SetRadioChecked},
     .ClickPoint = RadioMark},
    {.Kind = TControlKind::BitBtn, .Make = MakeBitBtn, .Role = QAccessible::Button,
     .SetCaption = SetButtonText},
    {.Kind = TControlKind::ListBox, .Make = CreateListWidget, .Role = QAccessible::List,
     .ItemIndex = {ListRow, SetListRow}, .SetListItems = SetListRows},
    {.Kind = TControlKind::OutlineListBox, .Make = CreateOutlineWidget, .Role = QAccessible::Tree,
     .ItemIndex = {TreeRow, SetTreeRow}, .SetListItems = SetTreeRows},
    {.Kind = TControlKind::ComboBox, .Make = CreateComboWidget, .Role = QAccessible::ComboBox,
     .ItemIndex = {ComboRow, SetComboRow}},
    // clang-format on
};
// QtKindOf indexes the table by the enumerator's value, so a missing or misplaced row has to stop
// the build instead of yielding another kind's widget.
static_assert(IsKindTable(kKinds), "one row for each kind of control, in TControlKind's order");

}  // namespace

// Takes the enumerator's value as the row number: Panel, the second row, is index 1. There is no
// range check, so kind must be a declared enumerator.
const QtKind& QtKindOf(TControlKind kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

}  // namespace vorsilan::qtws
