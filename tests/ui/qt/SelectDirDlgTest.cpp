/*
 * Runs the directory chooser against a small temporary folder tree, partly as a dialog object
 * driven through its accessors and partly through SelectDirectory. SelectDirectory returns only
 * once the chooser has been answered, so those cases queue the answer first and make the call
 * afterwards. Each case gets its own tree and application, and error texts are gathered in errors_
 * for the cases to compare.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "ui/Application.h"
#include "ui/SelectDirDlg.h"
#include "ui/qt/SelectDirDlg_qt.h"

using namespace vorsilan;

// Answers the chooser, once it is up, the way the given action says.
static void WhenChooserOpens(std::function<void(TSelectDirDlg*)> action) {
    // A zero timer fires only when an event loop next runs, here the one inside SelectDirectory.
    // So this must be called before SelectDirectory, and the action is captured by value because
    // the timer outlives this call.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<TSelectDirDlg*>(QApplication::activeModalWidget());
        // On failure QVERIFY returns from this lambda only, which keeps action from getting a null
        // dialog.
        QVERIFY(dialog);
        action(dialog);
    });
}

class SelectDirDlgTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void startsInTheFolderOrItsNearestParentOrHome();
    void showsTheOpenFolderItsSubfoldersAndGreyedFiles();
    void returnsTheOpenFolderOnlyWhenConfirmed_data();
    void returnsTheOpenFolderOnlyWhenConfirmed();
    void theRootKeepsItsSeparator();
    void aFolderThatCannotBeEnteredShowsAnErrorAndStays();
    void wineDrivesAreOfferedAsLetters();
    void cleanup();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TApplication> application_;
    QStringList errors_;
};

void SelectDirDlgTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QDir(dir_->path()).mkpath("host/sub");
    QDir(dir_->path()).mkpath("host/.wine");
    // The temporary QFile leaves an empty file behind, closed again by its destructor at the end
    // of the statement.
    QFile(dir_->path() + "/host/Core.ini").open(QIODevice::WriteOnly);
    application_ = std::make_unique<TApplication>();
    errors_.clear();
    application_->SetErrorPresenter([this](const std::string&, const std::string& text) {
        errors_ << QString::fromStdString(text);
    });
}

void SelectDirDlgTest::cleanup() {
    // The application goes before the folder it worked on. Dialogs local to a case are gone by
    // now, so a top-level widget that is still there has leaked.
    application_.reset();
    dir_.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void SelectDirDlgTest::startsInTheFolderOrItsNearestParentOrHome() {
    // canonicalPath resolves links, as the temporary folder may itself be reached through one. It
    // gives an empty string for a folder that doesn't exist, so host has to be made first.
    QString host = QDir(dir_->path() + "/host").canonicalPath();
    QCOMPARE(TSelectDirDlg::StartFolder(host), host);
    QCOMPARE(TSelectDirDlg::StartFolder(host + "\\"), host);
    // Two missing levels are given up here: host\missing\deeper, then host\missing, which leaves
    // host.
    QCOMPARE(TSelectDirDlg::StartFolder(host + "\\missing\\deeper"), host);
    QCOMPARE(TSelectDirDlg::StartFolder(host + "/Core.ini"), host);  // a file: its folder
    QCOMPARE(TSelectDirDlg::StartFolder(""), QDir::homePath());
    QCOMPARE(TSelectDirDlg::StartFolder("/"), QString("/"));
}

void SelectDirDlgTest::showsTheOpenFolderItsSubfoldersAndGreyedFiles() {
    TSelectDirDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString("Select Directory"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(dialog.OkButton()->isDefault());
    QString host = QDir(dir_->path() + "/host").canonicalPath();
    QVERIFY(dialog.OpenFolder(host));
    QCOMPARE(dialog.Directory(), host);
    QCOMPARE(dialog.findChild<QLabel*>("directoryName")->text(), host);
    QTreeWidgetItem* current = dialog.DirectoryList()->currentItem();
    QCOMPARE(current->text(0), QString("host"));
    QStringList children;
    for (int i = 0; i < current->childCount(); ++i) children << current->child(i)->text(0);
    // The dot folder is listed too, and the order counts: child(1) is taken as "sub" further down.
    QCOMPARE(children, (QStringList{".wine", "sub"}));
    QVERIFY(!dialog.FileList()->isEnabled());
    QCOMPARE(dialog.FileList()->count(), 1);
    QCOMPARE(dialog.FileList()->item(0)->text(), QString("Core.ini"));
    QCOMPARE(dialog.DriveList()->itemText(0), QString("/"));
    QStringList labels;
    // This also finds the directoryName label, whose text is a path, so the captions are looked up
    // one by one instead of comparing the whole list.
    for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    for (const char* caption : {"Directory &Name:", "&Directories:", "&Files: (*.*)", "D&rives:"})
        QVERIFY2(labels.contains(caption), caption);

    // A double click opens a subfolder; the parent is one of its ancestors.
    QTreeWidgetItem* sub = current->child(1);
    emit dialog.DirectoryList()->itemDoubleClicked(sub, 0);
    QCOMPARE(dialog.Directory(), host + "/sub");
    QCOMPARE(dialog.FileList()->count(), 0);
}

// Qt Test runs the case of the same name once for each row, with init and cleanup around every
// run.
void SelectDirDlgTest::returnsTheOpenFolderOnlyWhenConfirmed_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("OK") << "ok" << true;
    QTest::newRow("Enter in the folder list") << "enter" << true;
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("close box") << "close" << false;
}

void SelectDirDlgTest::returnsTheOpenFolderOnlyWhenConfirmed() {
    QFETCH(QString, answer);
    QFETCH(bool, confirmed);
    QString host = QDir(dir_->path() + "/host").canonicalPath();
    QString text = host + "\\missing";  // starts in host, its nearest existing parent
    WhenChooserOpens([answer, host](TSelectDirDlg* dialog) {
        QCOMPARE(dialog->Directory(), host);
        // Moving to sub keeps three outcomes apart: the text passed in (host\missing), the
        // starting folder (host) and the folder open at the end (host/sub).
        dialog->OpenFolder(host + "/sub");
        if (answer == "ok") dialog->OkButton()->click();
        if (answer == "cancel") dialog->CancelButton()->click();
        if (answer == "enter") {
            // The key is sent to the folder list itself, so the row shows that Enter confirms from
            // there and isn't used up by the list.
            dialog->DirectoryList()->setFocus();
            QTest::keyClick(dialog->DirectoryList(), Qt::Key_Return);
        }
        if (answer == "escape") QTest::keyClick(dialog, Qt::Key_Escape);
        if (answer == "close") dialog->close();
    });
    std::string chosen = text.toStdString();
    QCOMPARE(SelectDirectory(chosen), confirmed);
    // A refusal must leave the text exactly as passed, backslash and missing folder included, not
    // replaced by the folder the chooser started in.
    QCOMPARE(QString::fromStdString(chosen), confirmed ? host + "/sub" : host + "\\missing");
}

void SelectDirDlgTest::theRootKeepsItsSeparator() {
    std::string text = dir_->path().toStdString();
    WhenChooserOpens([](TSelectDirDlg* dialog) {
        dialog->OpenFolder("/");
        dialog->OkButton()->click();
    });
    // Dropping a trailing separator, as is done for host\, would turn "/" into an empty path.
    QVERIFY(SelectDirectory(text));
    QCOMPARE(text, std::string("/"));
}

void SelectDirDlgTest::aFolderThatCannotBeEnteredShowsAnErrorAndStays() {
    TSelectDirDlg dialog;
    QString host = QDir(dir_->path() + "/host").canonicalPath();
    QVERIFY(dialog.OpenFolder(host));
    // "gone" was never created, so opening it fails. The dialog must stay in host and report the
    // failure once.
    QVERIFY(!dialog.OpenFolder(host + "/gone"));
    QCOMPARE(dialog.Directory(), host);
    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_[0].startsWith("Cannot open folder " + host + "/gone"), qPrintable(errors_[0]));
}

void SelectDirDlgTest::wineDrivesAreOfferedAsLetters() {
    QString prefix = dir_->path() + "/wine";
    QDir().mkpath(prefix + "/drive_c/GPL");
    QDir().mkpath(prefix + "/dosdevices");
    // A relative link target is resolved from the link's own folder, so this leads from dosdevices
    // to drive_c beside it.
    QFile::link("../drive_c", prefix + "/dosdevices/c:");
    QFile::link(prefix + "/missing", prefix + "/dosdevices/d:");  // a drive that leads nowhere
    // Set before the dialog is built, because its drive list is checked straight afterwards.
    qputenv("WINEPREFIX", prefix.toUtf8());
    TSelectDirDlg dialog;
    QString driveC = QDir(prefix + "/drive_c").canonicalPath();
    QCOMPARE(dialog.DriveList()->itemText(1), QString("c:"));
    QCOMPARE(dialog.DriveList()->itemData(1).toString(), driveC);
    QCOMPARE(dialog.DriveList()->findText("d:"), -1);
    // The default folder text "c:\" starts the chooser on the Wine C: drive.
    QCOMPARE(TSelectDirDlg::StartFolder("c:\\"), driveC);
    QCOMPARE(TSelectDirDlg::StartFolder("C:\\GPL\\missing"), driveC + "/GPL");
    // The expected path has the spelling on disk, GPL, not the one asked for.
    QCOMPARE(TSelectDirDlg::StartFolder("c:\\gpl"), driveC + "/GPL");  // found in another case
    dialog.OpenFolder(TSelectDirDlg::StartFolder("C:\\GPL"));
    // This folder lies under both "/" and "c:", and the drive letter must win over the root.
    QCOMPARE(dialog.DriveList()->currentText(), QString("c:"));
    qunsetenv("WINEPREFIX");
}

// Supplies main with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(SelectDirDlgTest)
#include "SelectDirDlgTest.moc"
