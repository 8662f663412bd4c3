#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QtTest>

#include "platform/Exception.h"
#include "ui/qt/Application.h"
#include "ui/qt/Form.h"

using namespace vorsilan;

class ApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void titleIsTheExecutableName();
    void guardShowsErrorsByTheFullStopRule_data();
    void guardShowsErrorsByTheFullStopRule();
    void defaultBoxIsModalWithAStopIconAndOneOkButton();
    void boxOverAFormNotShownYetIsCentredOnTheScreen();
    void runShowsTheMainFormAndEndsWithZero();
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }
};

void ApplicationTest::titleIsTheExecutableName() {
    TApplication application;
    QCOMPARE(application.Title(), QString("vorsilan_ui_tests_application"));
    QCOMPARE(Application, &application);
}

void ApplicationTest::guardShowsErrorsByTheFullStopRule_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ends in a letter") << "Unable to write to c:\\Core.ini"
                                      << "Unable to write to c:\\Core.ini.";
    QTest::newRow("ends in an apostrophe") << "Failed to set data for 'Path'"
                                           << "Failed to set data for 'Path'";
    QTest::newRow("empty") << ""
                           << "";
}

void ApplicationTest::guardShowsErrorsByTheFullStopRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    TApplication application;
    QStringList boxes;
    application.SetErrorPresenter(
        [&](const QString& caption, const QString& text) { boxes << caption << text; });
    bool after = false;
    application.Guard([&] {
        throw ERegistryException(message.toStdString());
        after = true;
    });
    QVERIFY(!after);
    QCOMPARE(boxes, (QStringList{"vorsilan_ui_tests_application", shown}));
    application.Guard([] {});
    QCOMPARE(boxes.size(), 2);  // nothing raised, nothing shown
}

void ApplicationTest::defaultBoxIsModalWithAStopIconAndOneOkButton() {
    TApplication application;
    auto* form = new TForm;
    auto* edit = new QLineEdit(form);
    application.CreateForm(form);
    form->resize(298, 171);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    edit->setFocus();
    // What the box shows, read while it is up; it is closed first so that a failure cannot
    // leave it waiting.
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    bool modal = false, formEnabled = true, okEnabled = false;
    QPoint offset;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton* button : box->buttons()) buttons << box->standardButton(button);
        modal = box->isModal();
        formEnabled = form->isEnabled();
        okEnabled = box->button(QMessageBox::Ok)->isEnabled();
        offset = box->frameGeometry().center() - form->frameGeometry().center();
        box->button(QMessageBox::Ok)->click();
    });
    application.Guard([] { throw Exception("Unable to write to x"); });
    QCOMPARE(title, QString("vorsilan_ui_tests_application"));
    QCOMPARE(text, QString("Unable to write to x."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QVERIFY(modal);
    QVERIFY(!formEnabled);  // disabled while the box is up
    QVERIFY(okEnabled);
    QVERIFY2(offset.manhattanLength() <= 4, "the box is centred over the form");
    QVERIFY(form->isEnabled());  // and enabled again afterwards, with its focus back
    QVERIFY(form->isVisible());
    QCOMPARE(form->focusWidget(), edit);
    QTRY_COMPARE(QApplication::focusWidget(), edit);  // once the form is active again
}

void ApplicationTest::boxOverAFormNotShownYetIsCentredOnTheScreen() {
    TApplication application;
    application.CreateForm(new TForm);  // not shown: the error comes while it loads
    QPoint offset(1000, 1000);
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        offset = box->frameGeometry().center() - box->screen()->availableGeometry().center();
        box->button(QMessageBox::Ok)->click();
    });
    application.Guard([] { throw Exception("'one' is not a valid integer value"); });
    QVERIFY2(offset.manhattanLength() <= 8, "the box is centred on the screen");
}

void ApplicationTest::runShowsTheMainFormAndEndsWithZero() {
    TApplication application;
    auto* form = new TForm;
    application.CreateForm(form);
    bool wasVisible = false;
    QTimer::singleShot(0, [&] {
        wasVisible = form->isVisible();
        form->close();
    });
    QCOMPARE(application.Run(), 0);
    QVERIFY(wasVisible);
}

QTEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
