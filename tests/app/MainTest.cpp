#include <sys/stat.h>

#include <QAccessible>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "Main.h"
#include "ui/qt/Application.h"
#include "ui/qt/BitBtn.h"
#include "ui/qt/Edit.h"
#include "ui/qt/Label.h"
#include "ui/qt/Panel.h"
#include "ui/qt/RadioGroup.h"
#include "ui/qt/SpeedButton.h"
#include "ui/qt/Xpm.h"

using namespace vorsilan;

namespace {

const QByteArray kDefaultStore =
    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n\"Path\"=\"c:\\\\\"\n\"Type\"=\"0\"\n";

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A store line holding a text value, with backslashes and quotes escaped.
QByteArray StoreLine(const QString& name, const QString& text) {
    QByteArray escaped = text.toUtf8().replace("\\", "\\\\").replace("\"", "\\\"");
    return "\"" + name.toUtf8() + "\"=\"" + escaped + "\"\n";
}

}  // namespace

class MainTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void storedFormAsDesigned();
    void showWithoutAStoredKeyCreatesItWithTheDefaults();
    void showLoadsTheStoredChoices_data();
    void showLoadsTheStoredChoices();
    void storedPathIsShownAsStored();
    void aFailedLoadSkipsTheCheckForTheWholeRun();
    void aStoreThatCannotBeWrittenFailsTheLoad();
    void folderCheckFollowsTheText();
    void okWritesCoreIniThenTheStoreThenCloses_data();
    void okWritesCoreIniThenTheStoreThenCloses();
    void okWithAFailingIniWriteLeavesTheStoreAndTheDialog();
    void okWithAFailingSaveKeepsTheCoreIniChange();
    void cancelAndTheFrameWriteNothing_data();
    void cancelAndTheFrameWriteNothing();
    void tabOrderAndFirstFocus_data();
    void tabOrderAndFirstFocus();
    void disablingTheFocusedOkLeavesNoFocus();
    void escapeNeverClosesAndEnterOnlyClicksAFocusedButton();
    void resizingKeepsTheButtonsAnchored();
    void browseRunsTheCheckOnceOrTwice_data();
    void browseRunsTheCheckOnceOrTwice();
    void runEndsWithExitCodeZero();
    void badStoreLinesAreReportedAndKept_data();
    void badStoreLinesAreReportedAndKept();
    void aHostFolderInsideAWinePrefixIsFound();
    void controlsHaveAccessibleNames();
    void glyphsAndIconStaySharpAtTwiceTheScale();

private:
    QString StorePath() const { return dir_->path() + "/config/vorsilan/registry.reg"; }
    QString Host() const { return dir_->path() + "/host"; }
    QString CoreIni() const { return Host() + "/Core.ini"; }
    void StoreChoices(const QByteArray& values) {
        WriteAll(StorePath(), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n" + values);
    }
    void Show() {
        form_->ShowForm();
        QVERIFY(QTest::qWaitForWindowActive(form_));
    }
    void ClickOk() { form_->btnOk->click(); }

    std::unique_ptr<QTemporaryDir> dir_;
    QString previousFolder_;
    std::unique_ptr<TApplication> application_;
    TdlgMain* form_ = nullptr;
    QStringList errors_;
    int checks_ = 0;
};

void MainTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    qputenv("XDG_CONFIG_HOME", (dir_->path() + "/config").toUtf8());
    qputenv("WINEPREFIX", (dir_->path() + "/wine").toUtf8());  // no drives unless a test adds them
    previousFolder_ = QDir::currentPath();
    QDir::setCurrent(dir_->path());  // so that "c:\" names nothing that exists
    WriteAll(CoreIni(), "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\nport=1\r\n");
    application_ = std::make_unique<TApplication>();
    errors_.clear();
    application_->SetErrorPresenter([this](const QString& caption, const QString& text) {
        QCOMPARE(caption, QString("vorsilan_app_tests"));
        QVERIFY(!form_->isEnabled());  // the dialog is disabled while the box is up
        errors_ << text;
    });
    form_ = new TdlgMain;
    dlgMain = form_;
    application_->CreateForm(form_);
    checks_ = 0;
    connect(form_, &TdlgMain::FolderChecked, this, [this] { ++checks_; });
}

void MainTest::cleanup() {
    application_.reset();
    form_ = nullptr;
    QDir::setCurrent(previousFolder_);
    QFile::setPermissions(CoreIni(), QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(StorePath(), QFile::ReadOwner | QFile::WriteOwner);
    dir_.reset();
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("WINEPREFIX");
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void MainTest::storedFormAsDesigned() {
    QCOMPARE(form_->objectName(), QString("dlgMain"));
    QCOMPARE(form_->windowTitle(), QString("Vorsilan"));
    QCOMPARE(form_->size(), QSize(298, 171));
    QCOMPARE(form_->font().family(), QString("MS Sans Serif"));
    QCOMPARE(form_->font().pointSize(), 8);
    QCOMPARE(form_->SpeedButton1->font(), form_->font());
    QCOMPARE(form_->pnTop->geometry(), QRect(0, 0, 298, 135));
    QCOMPARE(form_->pnStrip->geometry(), QRect(0, 135, 298, 3));
    QCOMPARE(form_->pnBottom->geometry(), QRect(0, 138, 298, 33));
    QCOMPARE(form_->pnTop->frameShadow(), QFrame::Sunken);
    QCOMPARE(form_->pnBottom->frameShadow(), QFrame::Sunken);
    QCOMPARE(form_->pnStrip->frameShape(), QFrame::NoFrame);
    QCOMPARE(form_->Label2->text(), QString("GPL folder"));
    QCOMPARE(form_->Label2->pos(), QPoint(16, 20));
    QCOMPARE(form_->edKonyvtar->geometry(), QRect(16, 36, 241, 21));
    QCOMPARE(form_->edKonyvtar->Text(), QString("c:\\"));
    QCOMPARE(form_->SpeedButton1->geometry(), QRect(256, 36, 25, 25));
    QCOMPARE(form_->SpeedButton1->text(), QString("..."));
    QCOMPARE(form_->SpeedButton1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form_->rgTipus->geometry(), QRect(16, 72, 265, 37));
    QCOMPARE(form_->rgTipus->title(), QString());
    QCOMPARE(form_->rgTipus->Items(), (QStringList{"36 FPS", "60 FPS"}));
    QCOMPARE(form_->rgTipus->Columns(), 2);
    QCOMPARE(form_->rgTipus->ItemIndex(), 0);
    QCOMPARE(form_->btnOk->geometry(), QRect(125, 4, 81, 25));
    QCOMPARE(form_->btnOk->text(), QString("OK"));
    QCOMPARE(form_->btnCancel->geometry(), QRect(209, 4, 81, 25));
    QCOMPARE(form_->btnCancel->text(), QString("Cancel"));
    QCOMPARE(form_->btnCancel->property("modalResult").toInt(), 2);
    QVERIFY(form_->btnOk->isEnabled() && form_->rgTipus->isEnabled());
    for (TBitBtn* button : {form_->btnOk, form_->btnCancel}) {
        QVERIFY(!button->isDefault() && !button->autoDefault());
        QImage strip(button->Glyph());
        QCOMPARE(strip.size(), QSize(36, 18));
        QCOMPARE(strip.pixelColor(0, 17), QColor(0x80, 0x80, 0x00));  // olive
        QImage normal = button->icon().pixmap(18, 18, QIcon::Normal).toImage();
        QImage disabled = button->icon().pixmap(18, 18, QIcon::Disabled).toImage();
        QCOMPARE(normal.pixelColor(0, 17).alpha(), 0);
        QCOMPARE(normal.pixelColor(9, 9).alpha(), 255);
        QCOMPARE(disabled.pixelColor(9, 9), QColor(0x80, 0x80, 0x80));  // the greyed half
    }
    QImage icon(":/icons/MAINICON.xpm");
    QCOMPARE(icon.size(), QSize(32, 32));

    Show();
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred as the window manager frames it: within the frame's width of the exact middle.
    QPoint off = form_->frameGeometry().center() - screen.center();
    QPoint frame = form_->geometry().topLeft() - form_->frameGeometry().topLeft();
    QVERIFY2(qAbs(off.x()) <= frame.x() + 1 && qAbs(off.y()) <= frame.y() + 1,
             qPrintable(QString("%1,%2").arg(off.x()).arg(off.y())));
}

void MainTest::showWithoutAStoredKeyCreatesItWithTheDefaults() {
    Show();
    QCOMPARE(errors_, QStringList{});
    QCOMPARE(ReadAll(StorePath()), kDefaultStore);
    QCOMPARE(form_->edKonyvtar->Text(), QString("c:\\"));
    QCOMPARE(form_->rgTipus->ItemIndex(), 0);
    QCOMPARE(checks_, 1);
    QVERIFY(!form_->btnOk->isEnabled());  // no c:\Core.ini here
    QVERIFY(!form_->rgTipus->isEnabled());
}

void MainTest::showLoadsTheStoredChoices_data() {
    QTest::addColumn<QByteArray>("typeLine");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("error");
    QTest::newRow("1 selects 60 FPS") << QByteArray("\"Type\"=\"1\"\n") << 1 << "";
    QTest::newRow("0 selects 36 FPS") << QByteArray("\"Type\"=\"0\"\n") << 0 << "";
    QTest::newRow("7 selects 60 FPS") << QByteArray("\"Type\"=\"7\"\n") << 1 << "";
    QTest::newRow("-5 selects nothing") << QByteArray("\"Type\"=\"-5\"\n") << -1 << "";
    QTest::newRow("leading spaces") << QByteArray("\"Type\"=\"  1\"\n") << 1 << "";
    QTest::newRow("plus sign") << QByteArray("\"Type\"=\"+1\"\n") << 1 << "";
    QTest::newRow("$1") << QByteArray("\"Type\"=\"$1\"\n") << 1 << "";
    QTest::newRow("0x1") << QByteArray("\"Type\"=\"0x1\"\n") << 1 << "";
    QTest::newRow("trailing space")
        << QByteArray("\"Type\"=\"1 \"\n") << 0 << "'1 ' is not a valid integer value.";
    QTest::newRow("1.0") << QByteArray("\"Type\"=\"1.0\"\n") << 0
                         << "'1.0' is not a valid integer value.";
    QTest::newRow("missing") << QByteArray() << 0 << "'' is not a valid integer value.";
    QTest::newRow("DWORD") << QByteArray("\"Type\"=dword:00000001\n") << 0
                           << "Invalid data type for 'Type'";
}

void MainTest::showLoadsTheStoredChoices() {
    QFETCH(QByteArray, typeLine);
    QFETCH(int, index);
    QFETCH(QString, error);
    // A folder without Core.ini: a check that ran disables OK, one that was skipped does not.
    QString empty = dir_->path() + "/empty";
    QDir().mkpath(empty);
    StoreChoices(StoreLine("Path", empty) + typeLine);
    QByteArray stored = ReadAll(StorePath());
    Show();
    QCOMPARE(errors_, error.isEmpty() ? QStringList{} : QStringList{error});
    QCOMPARE(form_->edKonyvtar->Text(), empty);
    QCOMPARE(form_->rgTipus->ItemIndex(), index);
    QCOMPARE(checks_, error.isEmpty() ? 1 : 0);
    QCOMPARE(form_->btnOk->isEnabled(), !error.isEmpty());
    QCOMPARE(form_->rgTipus->isEnabled(), !error.isEmpty());
    QCOMPARE(ReadAll(StorePath()), stored);  // loading writes nothing
}

void MainTest::storedPathIsShownAsStored() {
    // Unexpanded, and written back unexpanded as a plain string; Core.ini is found relative to
    // the current folder.
    QDir().mkpath(dir_->path() + "/%HOME%");
    WriteAll(dir_->path() + "/%HOME%/Core.ini", "");
    StoreChoices("\"Path\"=hex(2):25,48,4f,4d,45,25,00\n\"Type\"=\"1\"\n");
    Show();
    QCOMPARE(form_->edKonyvtar->Text(), QString("%HOME%"));
    QVERIFY(form_->btnOk->isEnabled());
    ClickOk();
    QCOMPARE(errors_, QStringList{});
    QCOMPARE(ReadAll(StorePath()),
             "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n\"Path\"=\"%HOME%\"\n"
             "\"Type\"=\"1\"\n");
    QCOMPARE(ReadAll(dir_->path() + "/%HOME%/Core.ini"),
             "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nnet_mdm_server_send_every=5\r\n");
}

void MainTest::aFailedLoadSkipsTheCheckForTheWholeRun() {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"one\"\n");
    Show();
    QCOMPARE(errors_, QStringList{"'one' is not a valid integer value."});
    QCOMPARE(form_->edKonyvtar->Text(), Host());
    QCOMPARE(form_->rgTipus->ItemIndex(), 0);
    QTest::keyClicks(form_->edKonyvtar, "zzz");  // no longer names a folder with Core.ini
    QCOMPARE(checks_, 0);
    QVERIFY(form_->btnOk->isEnabled());
    form_->SelectDirectory = [](QString&) { return false; };
    form_->SpeedButton1->click();  // the browse button still checks
    QCOMPARE(checks_, 1);
    QVERIFY(!form_->btnOk->isEnabled());
    QVERIFY(!form_->rgTipus->isEnabled());
}

void MainTest::aStoreThatCannotBeWrittenFailsTheLoad() {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    QByteArray stored = ReadAll(StorePath());
    QFile::setPermissions(StorePath(), QFile::ReadOwner);
    Show();
    // Without full access the key counts as absent, and it cannot be created either.
    QCOMPARE(errors_, QStringList{"Failed to create key \\Software\\Harvask."});
    QCOMPARE(form_->edKonyvtar->Text(), QString("c:\\"));
    QCOMPARE(form_->rgTipus->ItemIndex(), 0);
    QCOMPARE(checks_, 0);
    QVERIFY(form_->btnOk->isEnabled());
    QCOMPARE(ReadAll(StorePath()), stored);
}

void MainTest::folderCheckFollowsTheText() {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"0\"\n");
    Show();
    QVERIFY(form_->btnOk->isEnabled() && form_->rgTipus->isEnabled());
    QDir().mkpath(dir_->path() + "/other/Core.ini");  // a folder named Core.ini is no file
    struct Row {
        QString text;
        bool enabled;
    } rows[] = {
        {Host() + "\\", true}, {Host() + "x", false}, {dir_->path() + "/other", false},
        {"host", true},  // relative to the current folder
        {"", false},     // "\Core.ini": the root
        {Host(), true},
    };
    int expectedChecks = checks_;
    for (const Row& row : rows) {
        form_->edKonyvtar->SetText(row.text);
        ++expectedChecks;
        QCOMPARE(checks_, expectedChecks);
        QVERIFY2(form_->btnOk->isEnabled() == row.enabled, qPrintable(row.text));
        QVERIFY2(form_->rgTipus->isEnabled() == row.enabled, qPrintable(row.text));
    }
    QTest::keyClick(form_->edKonyvtar, Qt::Key_End);
    QTest::keyClick(form_->edKonyvtar, Qt::Key_Backspace);  // a user edit checks too
    QCOMPARE(checks_, expectedChecks + 1);
    QVERIFY(!form_->btnOk->isEnabled());
    QCOMPARE(form_->rgTipus->ItemIndex(), 0);  // greyed, not cleared
    QVERIFY(form_->rgTipus->Button(0)->isChecked());
}

void MainTest::okWritesCoreIniThenTheStoreThenCloses_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QByteArray>("coreIni");
    QByteArray before = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\nport=1\r\n";
    QTest::newRow("36 FPS") << 0
                            << QByteArray(
                                   "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n"
                                   "port=1\r\nnet_mdm_server_send_every=3\r\n");
    QTest::newRow("60 FPS") << 1
                            << QByteArray(
                                   "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\n"
                                   "port=1\r\nnet_mdm_server_send_every=5\r\n");
    QTest::newRow("no selection leaves Core.ini alone") << -1 << before;
}

void MainTest::okWritesCoreIniThenTheStoreThenCloses() {
    QFETCH(int, choice);
    QFETCH(QByteArray, coreIni);
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"" + QByteArray::number(choice) + "\"\n");
    Show();
    QCOMPARE(form_->rgTipus->ItemIndex(), choice);
    QString typed = Host() + "\\";  // stored exactly as typed, trailing separator included
    form_->edKonyvtar->SetText(typed);
    QVERIFY(form_->btnOk->isEnabled());
    ClickOk();
    QCOMPARE(errors_, QStringList{});
    QCOMPARE(ReadAll(CoreIni()), coreIni);
    QCOMPARE(ReadAll(StorePath()), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n" +
                                       StoreLine("Path", typed) + "\"Type\"=\"" +
                                       QByteArray::number(choice) + "\"\n");
    QVERIFY(!form_->isVisible());
}

void MainTest::okWithAFailingIniWriteLeavesTheStoreAndTheDialog() {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    QByteArray stored = ReadAll(StorePath()), ini = ReadAll(CoreIni());
    QFile::setPermissions(CoreIni(), QFile::ReadOwner);
    ClickOk();
    QCOMPARE(errors_, QStringList{"Unable to write to " + Host() + "\\Core.ini."});
    QCOMPARE(ReadAll(CoreIni()), ini);
    QCOMPARE(ReadAll(StorePath()), stored);
    QVERIFY(form_->isVisible());
    QVERIFY(form_->isEnabled());
    QVERIFY(form_->btnOk->isEnabled());
}

void MainTest::okWithAFailingSaveKeepsTheCoreIniChange() {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    WriteAll(StorePath(), "REGEDIT4\n");  // another program removed the key meanwhile
    ClickOk();
    QCOMPARE(errors_, QStringList{"Failed to set data for 'Path'"});
    QCOMPARE(ReadAll(CoreIni()),
             "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nport=1\r\n"
             "net_mdm_server_send_every=5\r\n");
    QCOMPARE(ReadAll(StorePath()), "REGEDIT4\n");
    QVERIFY(form_->isVisible());
}

void MainTest::cancelAndTheFrameWriteNothing_data() {
    QTest::addColumn<bool>("byFrame");
    QTest::newRow("Cancel") << false;
    QTest::newRow("window frame") << true;
}

void MainTest::cancelAndTheFrameWriteNothing() {
    QFETCH(bool, byFrame);
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    form_->rgTipus->SetItemIndex(0);
    QByteArray stored = ReadAll(StorePath()), ini = ReadAll(CoreIni());
    if (byFrame)
        form_->close();
    else
        form_->btnCancel->click();
    QVERIFY(!form_->isVisible());
    QCOMPARE(ReadAll(StorePath()), stored);
    QCOMPARE(ReadAll(CoreIni()), ini);
    QCOMPARE(errors_, QStringList{});
}

void MainTest::tabOrderAndFirstFocus_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withCoreIni");
    QTest::addColumn<QStringList>("order");  // the first entry has the focus after the show
    QTest::newRow("selection, group enabled")
        << 1 << true << QStringList{"rgTipus_item1", "edKonyvtar", "btnOk", "btnCancel"};
    QTest::newRow("no selection") << -1 << true << QStringList{"edKonyvtar", "btnOk", "btnCancel"};
    QTest::newRow("group and OK disabled") << 0 << false << QStringList{"edKonyvtar", "btnCancel"};
}

void MainTest::tabOrderAndFirstFocus() {
    QFETCH(int, type);
    QFETCH(bool, withCoreIni);
    QFETCH(QStringList, order);
    if (!withCoreIni) QFile::remove(CoreIni());
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"" + QByteArray::number(type) + "\"\n");
    Show();
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
    if (order.first() == "edKonyvtar") QCOMPARE(form_->edKonyvtar->selectedText(), Host());
    QStringList forward{order.first()}, backward{order.first()};
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << QApplication::focusWidget()->objectName();
    }
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        backward << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(forward, order + QStringList{order.first()});
    QStringList reversed(order.rbegin(), order.rend());
    QCOMPARE(backward, QStringList{order.first()} + reversed);
}

void MainTest::disablingTheFocusedOkLeavesNoFocus() {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    form_->btnOk->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), form_->btnOk);
    form_->edKonyvtar->SetText(Host() + "x");  // as if the user had typed it elsewhere
    QVERIFY(!form_->btnOk->isEnabled());
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(form_, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form_->edKonyvtar);  // the first stop, group disabled
}

void MainTest::escapeNeverClosesAndEnterOnlyClicksAFocusedButton() {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    QByteArray stored = ReadAll(StorePath()), ini = ReadAll(CoreIni());
    for (QWidget* target : {static_cast<QWidget*>(form_->rgTipus->Button(1)),
                            static_cast<QWidget*>(form_->edKonyvtar)}) {
        target->setFocus();
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(target, key);
        QVERIFY(form_->isVisible());
    }
    QTest::keyClick(form_, Qt::Key_Escape);
    QVERIFY(form_->isVisible());
    QCOMPARE(ReadAll(StorePath()), stored);
    QCOMPARE(ReadAll(CoreIni()), ini);
    form_->btnCancel->setFocus();
    QTest::keyClick(form_->btnCancel, Qt::Key_Return);
    QVERIFY(!form_->isVisible());
    QCOMPARE(ReadAll(CoreIni()), ini);
}

void MainTest::resizingKeepsTheButtonsAnchored() {
    Show();
    const QRect label = form_->Label2->geometry();
    form_->resize(520, 300);
    QTRY_COMPARE(form_->pnBottom->geometry(), QRect(0, 267, 520, 33));
    QCOMPARE(form_->pnStrip->geometry(), QRect(0, 264, 520, 3));
    QCOMPARE(form_->pnTop->geometry(), QRect(0, 0, 520, 264));
    QCOMPARE(form_->btnOk->geometry(), QRect(520 - 92 - 81, 4, 81, 25));
    QCOMPARE(form_->btnCancel->geometry(), QRect(520 - 8 - 81, 4, 81, 25));
    QCOMPARE(form_->Label2->geometry(), label);
    QCOMPARE(form_->edKonyvtar->geometry(), QRect(16, 36, 241, 21));
    QCOMPARE(form_->SpeedButton1->geometry(), QRect(256, 36, 25, 25));
    QCOMPARE(form_->rgTipus->geometry(), QRect(16, 72, 265, 37));
    form_->resize(298, 171);
    QTRY_COMPARE(form_->btnCancel->geometry(), QRect(209, 4, 81, 25));
}

void MainTest::browseRunsTheCheckOnceOrTwice_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("checks");
    QTest::addColumn<bool>("changed");
    QTest::newRow("confirmed, other folder") << true << "/" << 2 << true;
    QTest::newRow("confirmed, same folder") << true << "" << 1 << false;
    QTest::newRow("cancelled") << false << "/" << 1 << false;
}

void MainTest::browseRunsTheCheckOnceOrTwice() {
    QFETCH(bool, confirm);
    QFETCH(QString, chosen);
    QFETCH(int, checks);
    QFETCH(bool, changed);
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    QString handedIn;
    form_->SelectDirectory = [&](QString& folder) {
        handedIn = folder;
        if (!chosen.isEmpty()) folder = chosen;
        return confirm;
    };
    checks_ = 0;
    form_->SpeedButton1->click();
    QCOMPARE(handedIn, Host());
    QCOMPARE(checks_, checks);
    QCOMPARE(form_->edKonyvtar->Text(), changed ? chosen : Host());
    QCOMPARE(form_->btnOk->isEnabled(), !changed);
}

void MainTest::runEndsWithExitCodeZero() {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    QTimer::singleShot(0, form_, [this] { form_->btnCancel->click(); });
    QCOMPARE(application_->Run(), 0);
    QCOMPARE(form_->edKonyvtar->Text(), Host());  // the show handler ran first
}

void MainTest::badStoreLinesAreReportedAndKept_data() {
    QTest::addColumn<QByteArray>("store");
    QTest::addColumn<QString>("error");
    const QByteArray head = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n";
    const QByteArray path = "\"Path\"=\"c:\\\\\"\r\n";
    const QByteArray type = "\"Type\"=\"1\"\r\n";
    const QString noNumber = "'' is not a valid integer value.";
    QTest::newRow("unterminated string") << head + path + "\"Type\"=\"1\r\n" << noNumber;
    QTest::newRow("bad escape") << head + path + type + "\"Other\"=\"a\\qb\"\r\n"
                                << "";
    QTest::newRow("odd hex digits") << head + path + type + "\"Bin\"=hex:0,1\r\n"
                                    << "";
    QTest::newRow("non-hex digits") << head + path + "\"Type\"=hex(1):zz,00\r\n" << noNumber;
    QTest::newRow("unknown data form") << head + path + "\"Type\"=strange:01\r\n" << noNumber;
    QTest::newRow("unknown type number") << head + path + "\"Type\"=hex(7b):31,00\r\n"
                                         << "Invalid data type for 'Type'";
    QTest::newRow("key line without its bracket")
        << "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Harvask\r\n" + path + type << "";
    QTest::newRow("stray text before REGEDIT4") << "stray text\r\n" + head + path + type << "";
    QTest::newRow("no REGEDIT4 line") << head.mid(12) + path + type << "";
}

// Whatever is wrong in the store, the dialog starts, says what Part of it it could not use, and
// the next save keeps every line it did not itself write.
void MainTest::badStoreLinesAreReportedAndKept() {
    QFETCH(QByteArray, store);
    QFETCH(QString, error);
    WriteAll(StorePath(), store);
    Show();
    QCOMPARE(errors_, error.isEmpty() ? QStringList{} : QStringList{error});
    QVERIFY(form_->isVisible());
    form_->edKonyvtar->SetText(Host());
    form_->rgTipus->SetItemIndex(1);
    ClickOk();
    QCOMPARE(errors_.size(), error.isEmpty() ? 0 : 1);
    QVERIFY(!form_->isVisible());
    QByteArray saved = ReadAll(StorePath());
    for (const QByteArray& line : store.split('\n')) {
        QByteArray text = line.trimmed();
        // The save rewrites the two values it owns, wherever they were understood.
        if (text == "\"Path\"=\"c:\\\\\"" || text == "\"Type\"=\"1\"" ||
            text == "\"Type\"=hex(7b):31,00" || text.isEmpty())
            continue;
        QVERIFY2(saved.contains(line), line.constData());
    }
    QVERIFY2(saved.contains(StoreLine("Path", Host()).chopped(1)), saved.constData());
    QVERIFY2(saved.contains("\"Type\"=\"1\""), saved.constData());
}

void MainTest::aHostFolderInsideAWinePrefixIsFound() {
    QString prefix = dir_->path() + "/wine";
    QDir().mkpath(prefix + "/drive_c/Games/GPL");
    QDir().mkpath(prefix + "/dosdevices");
    QFile::link("../drive_c", prefix + "/dosdevices/c:");
    WriteAll(prefix + "/drive_c/Games/GPL/Core.ini", "[COMMUNICATIONS]\r\n");
    StoreChoices("\"Path\"=\"C:\\\\Games\\\\GPL\"\n\"Type\"=\"1\"\n");
    Show();
    QCOMPARE(form_->edKonyvtar->Text(), QString("C:\\Games\\GPL"));
    QVERIFY(form_->btnOk->isEnabled());
    ClickOk();
    QCOMPARE(errors_, QStringList{});
    QCOMPARE(ReadAll(prefix + "/drive_c/Games/GPL/Core.ini"),
             "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nnet_mdm_server_send_every=5\r\n");
    // The text is stored as typed, drive letter and all.
    QVERIFY(ReadAll(StorePath()).contains("\"Path\"=\"C:\\\\Games\\\\GPL\""));
}

void MainTest::controlsHaveAccessibleNames() {
    Show();
    struct Row {
        QWidget* widget;
        QString name;
        QAccessible::Role role;
    } rows[] = {
        {form_->edKonyvtar, "GPL folder", QAccessible::EditableText},
        {form_->SpeedButton1, "Choose the GPL folder", QAccessible::Button},
        {form_->rgTipus, "Frame rate", QAccessible::Grouping},
        {form_->rgTipus->Button(0), "36 FPS", QAccessible::RadioButton},
        {form_->rgTipus->Button(1), "60 FPS", QAccessible::RadioButton},
        {form_->btnOk, "OK", QAccessible::Button},
        {form_->btnCancel, "Cancel", QAccessible::Button},
    };
    for (const Row& row : rows) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(row.widget);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), row.name);
        QCOMPARE(accessible->role(), row.role);
    }
    QCOMPARE(
        QAccessible::queryAccessibleInterface(form_->SpeedButton1)->text(QAccessible::Description),
        QString("Opens the directory chooser"));
    QCOMPARE(form_->Label2->buddy(), form_->edKonyvtar);
}

void MainTest::glyphsAndIconStaySharpAtTwiceTheScale() {
    for (TBitBtn* button : {form_->btnOk, form_->btnCancel}) {
        QString large = button->Glyph().replace(".xpm", "@2x.xpm");
        QImage strip2x(large);
        QCOMPARE(strip2x.size(), QSize(72, 36));
        QPixmap sharp = button->icon().pixmap(QSize(18, 18), 2.0, QIcon::Normal);
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        QImage drawn = sharp.toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(drawn.size(), QSize(36, 36));
        // Drawn from the 2x artwork, not the 1x strip blown up: every opaque pixel matches it.
        QImage artwork = strip2x.copy(0, 0, 36, 36).convertToFormat(QImage::Format_ARGB32);
        int opaque = 0;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x)
                if (qAlpha(drawn.pixel(x, y)) == 255) {
                    ++opaque;
                    QCOMPARE(drawn.pixel(x, y), artwork.pixel(x, y));
                }
        QVERIFY(opaque > 50);
        QPixmap greyed = button->icon().pixmap(QSize(18, 18), 2.0, QIcon::Disabled);
        QCOMPARE(greyed.toImage().size(), QSize(36, 36));
    }
    // Our direct XPM reading gives what the image reader gives.
    for (const char* resource :
         {":/icons/MAINICON.xpm", ":/icons/MAINICON@2x.xpm", ":/glyphs/ok.xpm"}) {
        QImage read(resource);
        QVERIFY2(!read.isNull(), resource);
        read.setDevicePixelRatio(
            1);  // the reader takes "@2x" in a name as a ratio; we set it where used
        QCOMPARE(LoadXpm(resource).toImage().convertToFormat(QImage::Format_ARGB32),
                 read.convertToFormat(QImage::Format_ARGB32));
    }
    QCOMPARE(LoadXpm(":/icons/MAINICON@2x.xpm").size(), QSize(64, 64));
    QVERIFY(LoadXpm(":/no/such.xpm").isNull());
}

QTEST_MAIN(MainTest)
#include "MainTest.moc"
