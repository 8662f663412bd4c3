// The Qt widgetset's error box: a modal message box with a stop icon and one OK button.
#include <QAbstractButton>
#include <QMessageBox>
#include <QScreen>
#include <QtTest>

#include "platform/Exception.h"
#include "ui/Application.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/qt/Widgetset_qt.h"

using namespace vorsilan;

namespace {

// The smallest description a form can be built from: the form's own entry and no controls.
TControlDescription FormEntry() {
    TControlDescription form;
    form.Kind = TControlKind::Form;
    form.Name = "form";
    form.Bounds = {0, 0, 298, 171};
    return form;
}
// Lives as long as the program, so the pointer that NewForm puts into a form's description never
// dangles.
const TControlDescription kForm = FormEntry();

// The tests pass the form on to CreateForm and do not delete it themselves.
TForm* NewForm() {
    return new TForm(TFormDescription{{&kForm, 1}, {}});
}

}  // namespace

class ErrorBoxTest : public QObject {
    Q_OBJECT
private slots:
    void defaultBoxIsModalWithAStopIconAndOneOkButton();
    void boxOverAFormNotShownYetIsCentredOnTheScreen();
    // Qt Test runs this after each test function, when the local TApplication is already gone. A
    // form or box left behind fails here.
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }
};

void ErrorBoxTest::defaultBoxIsModalWithAStopIconAndOneOkButton() {
    TApplication application;
    TForm* form = NewForm();
    auto* edit = form->Adopt(std::make_unique<TEdit>(form, "edit"));
    edit->SetDesignBounds({16, 36, 241, 21});
    application.CreateForm(form);
    form->Show();
    QWidget* window = qtws::Widget(*form);
    // Keyboard focus needs an active window, so the edit is focused only after this wait.
    QVERIFY(QTest::qWaitForWindowActive(window));
    edit->SetFocus();
    // What the box shows, read while it is up; it is closed first so that a failure cannot
    // leave it waiting.
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    // Each starts as the opposite of what is expected, so the checks fail if no box comes up.
    bool modal = false, formEnabled = true, okEnabled = false;
    QPoint offset;
    // Queued before Guard is called, because Guard does not return while the box is up. The timer
    // fires inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton* button : box->buttons()) buttons << box->standardButton(button);
        modal = box->isModal();
        formEnabled = window->isEnabled();
        okEnabled = box->button(QMessageBox::Ok)->isEnabled();
        offset = box->frameGeometry().center() - window->frameGeometry().center();
        // Comes last, as the click closes the box and nothing may be read from it afterwards.
        box->button(QMessageBox::Ok)->click();
    });
    application.Guard([] { throw Exception("Unable to write to x"); });
    QCOMPARE(title, QString("vorsilan_ui_qt_tests_error_box"));
    // The box adds the full stop that the exception's message lacks.
    QCOMPARE(text, QString("Unable to write to x."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QVERIFY(modal);
    QVERIFY(!formEnabled);  // disabled while the box is up
    QVERIFY(okEnabled);
    // The sum of the horizontal and vertical distances: 2 and 2 pass, 3 and 2 do not. The small
    // margin allows for rounding and the window frame.
    QVERIFY2(offset.manhattanLength() <= 4, "the box is centred over the form");
    QVERIFY(window->isEnabled());  // and enabled again afterwards, with its focus back
    QVERIFY(window->isVisible());
    QCOMPARE(form->FocusedControl(), edit);
    // The window becomes active again only through later events, so this check retries, while the
    // form's own record of the focus above is right at once.
    QTRY_COMPARE(QApplication::focusWidget(), qtws::Widget(*edit));  // once active again
}

void ErrorBoxTest::boxOverAFormNotShownYetIsCentredOnTheScreen() {
    TApplication application;
    application.CreateForm(NewForm());  // not shown: the error comes while it loads
    // Far outside the limit of 8, so the test fails if no box is found.
    QPoint offset(1000, 1000);
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // Measured against the available area, which leaves out panels and task bars.
        offset = box->frameGeometry().center() - box->screen()->availableGeometry().center();
        box->button(QMessageBox::Ok)->click();
    });
    application.Guard([] { throw Exception("'one' is not a valid integer value"); });
    QVERIFY2(offset.manhattanLength() <= 8, "the box is centred on the screen");
}

QTEST_MAIN(ErrorBoxTest)
#include "ErrorBoxTest.moc"
