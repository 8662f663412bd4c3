#include <QAbstractButton>
#include <QMessageBox>
#include <QScreen>
#include <QtTest>

#include "platform/Exception.h"
#include "ui/Application.h"
#include "ui/Form.h"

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
    application.CreateForm(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QString("vorsilan_ui_tests_application"));
        QCOMPARE(box->text(), QString("Unable to write to x."));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
        QCOMPARE(box->parentWidget(), form);
        QVERIFY(box->isModal());
        checked = true;
        box->button(QMessageBox::Ok)->click();
    });
    application.Guard([] { throw Exception("Unable to write to x"); });
    QVERIFY(checked);
    QVERIFY(form->isEnabled());
    QVERIFY(form->isVisible());
}

void ApplicationTest::boxOverAFormNotShownYetIsCentredOnTheScreen() {
    TApplication application;
    application.CreateForm(new TForm);  // not shown: the error comes while it loads
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->parentWidget(), nullptr);
        QRect screen = box->screen()->availableGeometry();
        QVERIFY(qAbs(box->frameGeometry().center().x() - screen.center().x()) <= 4);
        checked = true;
        box->button(QMessageBox::Ok)->click();
    });
    application.Guard([] { throw Exception("'one' is not a valid integer value"); });
    QVERIFY(checked);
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
