// The widget of each kind of control, in one table.
#include "ControlKind_qt.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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

QWidget* MakeForm(WidgetHandle* handle, QWidget* /*parent*/) {
    return CreateFormWidget(handle);
}

QWidget* MakePanel(WidgetHandle* /*handle*/, QWidget* parent) {
    return new QFrame(parent);
}

QWidget* MakeEdit(WidgetHandle* handle, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [handle] {
        if (Reporting(handle)) static_cast<TEdit*>(handle->control)->WidgetTextChanged();
    });
    return edit;
}

QWidget* MakeSpeedButton(WidgetHandle* handle, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    ReportClicks(button, handle);
    return button;
}

QWidget* MakeRadioGroup(WidgetHandle* handle, QWidget* parent) {
    auto* box = new QGroupBox(parent);
    box->setFocusPolicy(Qt::NoFocus);
    handle->group = new QButtonGroup(box);
    handle->group->setExclusive(true);
    return box;
}

QWidget* MakeGroupButton(WidgetHandle* handle, QWidget* parent) {
    auto* button = new RadioButton(parent);
    if (QButtonGroup* group = handle->control->Parent()->Handle()->group) group->addButton(button);
    ReportClicks(button, handle);
    QObject::connect(button, &QAbstractButton::toggled, button, [handle] {
        if (Reporting(handle)) static_cast<TGroupButton*>(handle->control)->WidgetCheckChanged();
    });
    return button;
}

QWidget* MakeBitBtn(WidgetHandle* handle, QWidget* parent) {
    auto* button = new QPushButton(parent);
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
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(caption);
}

void SetGroupTitle(QWidget* widget, const QString& caption) {
    if (auto* box = qobject_cast<QGroupBox*>(widget)) box->setTitle(caption);
}

void SetButtonText(QWidget* widget, const QString& caption) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(caption);
}

// A plain QWidget window reads as a "filler" and a QFrame as a "frame", the role of a window: a
// reader would miss the one window and announce others that do not exist. Those two answer
// with their kind's role themselves.
constexpr QtKind kKinds[] = {
    {TControlKind::Form, MakeForm, SetTitle, false},
    {TControlKind::Panel, MakePanel, nullptr, false},  // a panel's caption is never drawn here
    {TControlKind::Label, CreateLabelWidget, SetLabelText, true},
    {TControlKind::Edit, MakeEdit, nullptr, true},
    {TControlKind::SpeedButton, MakeSpeedButton, SetButtonText, true},
    {TControlKind::RadioGroup, MakeRadioGroup, SetGroupTitle, true},
    {TControlKind::GroupButton, MakeGroupButton, SetButtonText, true},
    {TControlKind::BitBtn, MakeBitBtn, SetButtonText, true},
    {TControlKind::ListBox, CreateListWidget, nullptr, true},
    {TControlKind::OutlineListBox, CreateOutlineWidget, nullptr, true},
    {TControlKind::ComboBox, CreateComboWidget, nullptr, true},
};
static_assert(IsKindTable(kKinds), "one row for each kind of control, in TControlKind's order");

}  // namespace

const QtKind& QtKindOf(TControlKind kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

}  // namespace vorsilan::qtws
