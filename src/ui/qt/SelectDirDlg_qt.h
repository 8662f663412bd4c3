#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPair>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

namespace vorsilan {

// The Qt widgetset's directory chooser behind SelectDirectory: a modal dialog that walks folders
// one at a time. "Directory Name" shows the open folder, "Directories" its ancestors and subfolders
// (a double click opens one), "Files" the open folder's plain files (greyed, for orientation only),
// and "Drives" the file system root, the drive letters of the Wine prefix and the mount points of
// mounted volumes.
class TSelectDirDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSelectDirDlg(QWidget* parent = nullptr);

    // Opens folder; on failure shows the error in the central error box and stays where it was.
    bool OpenFolder(const QString& folder);
    // The folder open in the list: the root keeps its separator, any other has none.
    QString Directory() const { return directory_; }

    QTreeWidget* DirectoryList() const { return directories_; }
    QListWidget* FileList() const { return files_; }
    QComboBox* DriveList() const { return drives_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    // The folder the chooser starts in for a given text: the folder itself when it exists, else
    // its nearest existing parent, else the home folder.
    static QString StartFolder(const QString& text);
    // The root and the mount points of mounted volumes, root first.
    static QStringList MountedDrives();
    // The drives of the Wine prefix, as letter ("c:") and the folder it maps to.
    static QList<QPair<QString, QString>> WineDrives();

private:
    void FillDrives();
    void OpenItem(QTreeWidgetItem* item);
    void OpenDrive(int index);

    QString directory_;
    QLabel* path_;
    QTreeWidget* directories_;
    QListWidget* files_;
    QComboBox* drives_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace vorsilan
