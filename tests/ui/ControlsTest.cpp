#include <QSignalSpy>
#include <QtTest>

#include "ui/qt/BitBtn.h"
#include "ui/qt/Edit.h"
#include "ui/qt/RadioGroup.h"
#include "ui/qt/SpeedButton.h"

using namespace vorsilan;

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    void editFiresOnceForEachRealChange();
    void radioGroupClampsItsIndex_data();
    void radioGroupClampsItsIndex();
    void radioGroupKeepsItsSelectionWhenDisabled();
    void radioGroupLaysOutItsButtonsInColumns();
    void bitBtnClicksOnMouseEnterAndSpaceOnlyWhileEnabled();
    void speedButtonNeverTakesTheFocus();
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }
};

void ControlsTest::editFiresOnceForEachRealChange() {
    TEdit edit;
    edit.SetText("c:\\");
    QStringList seen;
    connect(&edit, &TEdit::Change, this, [&](QObject* sender) {
        QCOMPARE(sender, &edit);
        seen << edit.Text();
    });
    edit.SetText("c:\\");  // the same text: nothing
    QCOMPARE(seen, QStringList{});
    edit.SetText("C:\\");                 // differs in case only: a change
    QCOMPARE(seen, QStringList{"C:\\"});  // fired before SetText returned
    edit.SetText("");
    QCOMPARE(seen, (QStringList{"C:\\", ""}));

    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClicks(&edit, "ab");
    QTest::keyClick(&edit, Qt::Key_Left);  // moves the cursor, changes nothing
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(seen, (QStringList{"C:\\", "", "a", "ab", "b"}));
}

void ControlsTest::radioGroupClampsItsIndex_data() {
    QTest::addColumn<int>("assigned");
    QTest::addColumn<int>("index");
    QTest::newRow("first item") << 0 << 0;
    QTest::newRow("second item") << 1 << 1;
    QTest::newRow("no selection") << -1 << -1;
    QTest::newRow("below -1 gives no selection") << -5 << -1;
    QTest::newRow("past the end gives the last") << 7 << 1;
    QTest::newRow("far past the end") << INT_MAX << 1;
    QTest::newRow("far below") << INT_MIN << -1;
}

void ControlsTest::radioGroupClampsItsIndex() {
    QFETCH(int, assigned);
    QFETCH(int, index);
    TRadioGroup group;
    group.SetItems({"36 FPS", "60 FPS"});
    group.SetItemIndex(0);
    group.SetItemIndex(assigned);
    QCOMPARE(group.ItemIndex(), index);
    QCOMPARE(group.Button(0)->isChecked(), index == 0);
    QCOMPARE(group.Button(1)->isChecked(), index == 1);
    group.SetItemIndex(0);  // a cleared group takes a selection again
    QCOMPARE(group.ItemIndex(), 0);
}

void ControlsTest::radioGroupKeepsItsSelectionWhenDisabled() {
    TRadioGroup group;
    group.SetItems({"36 FPS", "60 FPS"});
    group.SetItemIndex(1);
    group.setEnabled(false);
    QVERIFY(!group.Button(0)->isEnabled());
    QVERIFY(!group.Button(1)->isEnabled());
    QVERIFY(group.Button(1)->isChecked());
    QCOMPARE(group.ItemIndex(), 1);
    group.setEnabled(true);
    QVERIFY(group.Button(1)->isEnabled());
    QCOMPARE(group.ItemIndex(), 1);
}

void ControlsTest::radioGroupLaysOutItsButtonsInColumns() {
    TRadioGroup group;
    group.setGeometry(16, 72, 265, 37);
    group.SetColumns(2);
    group.SetItems({"36 FPS", "60 FPS"});
    QCOMPARE(group.Button(0)->geometry(), QRect(8, 14, 127, 19));
    QCOMPARE(group.Button(1)->geometry(), QRect(135, 14, 127, 19));
    QCOMPARE(group.Button(0)->text(), QString("36 FPS"));
}

void ControlsTest::bitBtnClicksOnMouseEnterAndSpaceOnlyWhileEnabled() {
    TBitBtn button;
    button.setText("OK");
    QVERIFY(!button.isDefault());
    QVERIFY(!button.autoDefault());
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    button.show();
    QVERIFY(QTest::qWaitForWindowActive(&button));
    button.setFocus();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::keyClick(&button, Qt::Key_Return);
    QTest::keyClick(&button, Qt::Key_Enter);
    QTest::keyClick(&button, Qt::Key_Space);
    QCOMPARE(clicks.count(), 4);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::keyClick(&button, Qt::Key_Return);
    QTest::keyClick(&button, Qt::Key_Space);
    QCOMPARE(clicks.count(), 4);
}

void ControlsTest::speedButtonNeverTakesTheFocus() {
    TSpeedButton button;
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QVERIFY(!button.autoRaise());
}

QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
