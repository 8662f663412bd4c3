/*
 * Runs the folder chooser: RunDirectoryChooser derives a start folder from the caller's text,
 * opens it and hands back the folder the user accepts. Each move, by double click or by drive,
 * goes through OpenFolder, which checks the folder before it changes anything and then rebuilds
 * the path label, tree, file list and drive choice from it. directory_ is set only there, so after
 * a failure it still names the folder on show. The drive box has to be filled before the first
 * OpenFolder, which selects an entry in it.
 */
#include "SelectDirDlg_qt.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Widgetset_qt.h"
#include "platform/HostPath.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Widgetset.h"

namespace vorsilan {
namespace {

// Data role holding a tree item's full path, as its text may be just the last part.
constexpr int kPathRole = Qt::UserRole;

// Climbs from folder and puts each parent in front, so the topmost comes first: /usr/lib gives /,
// /usr, /usr/lib. The result holds at least one entry, which OpenFolder relies on.
QStringList Ancestors(const QString& folder) {
    QStringList chain;
    QDir dir(folder);
    for (;;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp()) break;
    }
    return chain;
}

QString DisplayName(const QString& path) {
    QString name = QFileInfo(path).fileName();
    // A root has no file name and shows its path instead.
    return name.isEmpty() ? path : name;
}

}  // namespace

TSelectDirDlg::TSelectDirDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Select Directory");
    setModal(true);
    // No help button, no resizing: a fixed little dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* nameLabel = new QLabel("Directory &Name:", this);
    path_ = new QLabel(this);
    path_->setObjectName("directoryName");
    path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    path_->setMinimumWidth(200);
    directories_ = new QTreeWidget(this);
    // The path below this caption is a plain label, so the caption's mnemonic leads to the tree.
    nameLabel->setBuddy(directories_);
    directories_->setObjectName("directories");
    directories_->setHeaderHidden(true);
    directories_->setRootIsDecorated(false);
    directories_->setItemsExpandable(false);
    directories_->setIndentation(12);
    directories_->setExpandsOnDoubleClick(false);
    // Every level is always open; the indentation alone shows the path, without branch arrows.
    directories_->setStyleSheet("QTreeView::branch { image: none; border-image: none; }");
    auto* directoriesLabel = new QLabel("&Directories:", this);
    directoriesLabel->setBuddy(directories_);
    // Qt's list views take no name from a buddy label; a screen reader needs the caption.
    directories_->setAccessibleName("Directories:");

    files_ = new QListWidget(this);
    files_->setObjectName("files");
    files_->setEnabled(false);
    auto* filesLabel = new QLabel("&Files: (*.*)", this);
    filesLabel->setBuddy(files_);
    files_->setAccessibleName("Files: (*.*)");

    drives_ = new QComboBox(this);
    drives_->setObjectName("drives");
    // A list that drops down below the box. The style's own popup, laid over the box at the
    // current drive, stayed unpainted on X11 whenever the current drive was not the first.
    drives_->setStyleSheet("QComboBox { combobox-popup: 0; }");
    auto* drivesLabel = new QLabel("D&rives:", this);
    drivesLabel->setBuddy(drives_);

    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("ok");
    ok_->setDefault(true);
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("cancel");
    // Buttons in a dialog are auto-default and take over Enter while focused; with that off, OK
    // stays the default button.
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(nameLabel, 0, 0, 1, 2);
    grid->addWidget(path_, 1, 0, 1, 2);
    grid->addWidget(directoriesLabel, 2, 0);
    grid->addWidget(filesLabel, 2, 1);
    grid->addWidget(directories_, 3, 0);
    grid->addWidget(files_, 3, 1);
    grid->addWidget(drivesLabel, 4, 0);
    grid->addWidget(drives_, 5, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 5, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    setFixedSize(400, 300);

    connect(directories_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OpenItem(item); });
    FillDrives();
    // This signal comes only from a choice by the user, so OpenFolder can set the current drive
    // without being called again through OpenDrive.
    connect(drives_, &QComboBox::activated, this, &TSelectDirDlg::OpenDrive);
}

QStringList TSelectDirDlg::MountedDrives() {
    QStringList drives{QDir::rootPath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) continue;
        // Volumes are what a device backs; the many kernel file systems are no drives.
        if (QDir::rootPath() == "/" && !volume.device().startsWith("/dev/")) continue;
        QString point = volume.rootPath();
        // Leaves out the root, which is already first, and repeated mount points.
        if (!drives.contains(point)) drives.append(point);
    }
    // The root must stay in front, because FillDrives takes the first entry for it.
    std::sort(drives.begin() + 1, drives.end());
    return drives;
}

// Each entry keeps its folder as item data, which OpenDrive and OpenFolder read; for a drive
// letter the text differs from it.
void TSelectDirDlg::FillDrives() {
    drives_->clear();
    const QStringList drives = MountedDrives();
    drives_->addItem(drives.first(), drives.first());
    // The Wine prefix's drives come as letters, right after the root, as the host knows them.
    for (const auto& [letter, folder] : WineDrives()) drives_->addItem(letter, folder);
    for (qsizetype i = 1; i < drives.size(); ++i) drives_->addItem(drives[i], drives[i]);
}

QList<QPair<QString, QString>> TSelectDirDlg::WineDrives() {
    QList<QPair<QString, QString>> drives;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        QString folder = QString::fromStdString(DriveFolder(letter));
        // Resolves links and comes out empty for a missing target, so letters that lead nowhere
        // are dropped. OpenFolder compares these folders with a canonical path, so they have to be
        // canonical too.
        QString target = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
        if (!target.isEmpty() && QFileInfo(target).isDir())
            drives.append({QString("%1:").arg(QChar(letter)), target});
    }
    return drives;
}

QString TSelectDirDlg::StartFolder(const QString& text) {
    QString native = QString::fromStdString(NativePath(text.toStdString()));
    if (!native.isEmpty()) {
        // A relative path counts from the current directory.
        QString path = QDir::cleanPath(QDir::current().absoluteFilePath(native));
        for (;;) {
            // Climbs until a folder exists: if only /usr is there, /usr/no/such is tried, then
            // /usr/no, then /usr, which is returned.
            if (QFileInfo(path).isDir()) return QDir(path).canonicalPath();
            QString parent = QFileInfo(path).absolutePath();
            // A root is its own parent, which ends the climb.
            if (parent == path) break;
            path = parent;
        }
    }
    return QDir::homePath();
}

bool TSelectDirDlg::OpenFolder(const QString& folder) {
    QDir dir(folder);
    QString path = dir.canonicalPath();
    QFileInfo info(path);
    // Listing a folder takes read permission and entering it takes execute permission. The
    // canonical path is empty when the folder does not exist, and that decides which reason is
    // shown.
    if (path.isEmpty() || !info.isDir() || !info.isExecutable() || !info.isReadable()) {
        QString reason = path.isEmpty() ? QString::fromLocal8Bit(std::strerror(ENOENT))
                                        : QString::fromLocal8Bit(std::strerror(EACCES));
        QString message = QString("Cannot open folder %1: %2").arg(folder, reason);
        if (Application) Application->ShowException(message.toStdString());
        return false;
    }
    // No step below returns false, so directory_ and the lists change together.
    directory_ = path;
    path_->setText(path);

    directories_->clear();
    QStyle* style = this->style();
    QTreeWidgetItem* parentItem = nullptr;
    QTreeWidgetItem* current = nullptr;
    // Hangs each ancestor below the one before. The last is the open folder itself, so current
    // ends as the parent for the subfolders.
    for (const QString& ancestor : Ancestors(path)) {
        auto* item =
            parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(directories_);
        item->setText(0, DisplayName(ancestor));
        item->setData(0, kPathRole, ancestor);
        item->setIcon(0, style->standardIcon(QStyle::SP_DirOpenIcon));
        parentItem = current = item;
    }
    // Hidden folders are listed too: a host installed under Wine lives below ~/.wine.
    QDir listing(path);
    const QStringList subfolders = listing.entryList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders) {
        auto* item = new QTreeWidgetItem(current);
        item->setText(0, name);
        item->setData(0, kPathRole, listing.absoluteFilePath(name));
        item->setIcon(0, style->standardIcon(QStyle::SP_DirClosedIcon));
    }
    directories_->expandAll();
    directories_->setCurrentItem(current);

    files_->clear();
    files_->addItems(listing.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));

    // The longest drive folder that contains the path wins. The added slash makes whole names
    // match: with drives / and /mnt, the path /mnt/a picks /mnt, while /mntx stays with /.
    QString drive = "/";
    for (int i = 0; i < drives_->count(); ++i) {
        QString point = drives_->itemData(i).toString();
        if ((path == point || path.startsWith(point.endsWith('/') ? point : point + "/")) &&
            point.size() >= drive.size())
            drive = point;
    }
    // Finds the first entry with this folder, so a drive letter is preferred to a mount point of
    // the same folder, and the root to both.
    drives_->setCurrentIndex(drives_->findData(drive));
    return true;
}

void TSelectDirDlg::OpenItem(QTreeWidgetItem* item) {
    // The path is copied out of the item first, because OpenFolder clears the tree and deletes the
    // item with it.
    if (item) OpenFolder(item->data(0, kPathRole).toString());
}

void TSelectDirDlg::OpenDrive(int index) {
    if (!OpenFolder(drives_->itemData(index).toString()))
        OpenFolder(directory_);  // back to where we are, drive list included
}

bool widgetset::RunDirectoryChooser(TForm* owner, std::string& directory) {
    QWidget* window = owner ? qtws::Widget(*owner) : nullptr;
    TSelectDirDlg dialog(window);
    if (window) {
        // A window does not take its owner's font by itself, and a styled list not even from
        // its own window.
        dialog.setFont(window->font());
        dialog.DirectoryList()->setFont(window->font());
    }
    dialog.OpenFolder(TSelectDirDlg::StartFolder(QString::fromStdString(directory)));
    qtws::CentreOnPrimaryScreen(&dialog);
    // The caller's directory is written only after OK; a cancelled dialog leaves it as it was.
    if (dialog.exec() != QDialog::Accepted) return false;
    directory = dialog.Directory().toStdString();
    return true;
}

}  // namespace vorsilan
