#pragma once

#include <string>
#include <vector>

#include "SelectDirDlgForm.h"
#include "platform/DirectoryListing.h"

namespace vorsilan {

// The directory chooser: a modal dialog captioned "Select Directory", centred on the screen,
// that starts in directory when that folder exists, else in its nearest existing parent, and in
// the current folder for an empty text (TSelectDirDlg::StartFolder). Returns true only when the
// user confirms, and then sets directory to the folder open in its list (a drive root keeps its
// separator, any other folder has none); otherwise leaves it alone. A drive it cannot change to
// raises the platform's error before it opens.
// It shows TSelectDirDlg (TSelectDirDlg::Execute).
bool SelectDirectory(std::string& directory);
// The drives a chooser offers: the platform's.
std::vector<TDrive> ChooserDrives();
// Both are alone in SelectDirectory.cpp, so that a test program can link its own in their place
// (tests/support/ui/SelectDirectory.cpp), which answers as the test says.

// The dialog behind SelectDirectory, from its stored form: it walks folders one at a time.
// "Directory Name:" shows the open folder, "Directories:" its ancestors and subfolders (a double
// click opens one), "Files: (*.*)" the open folder's plain files (greyed, for orientation only),
// and "Drives:" the platform's drives, the open folder's selected. A reader hears the open folder
// as the folder list's description, when the list takes the focus and when the folder changes.
// Shown by ShowModal: OK (the default button, also Enter) ends it with mrOk, as its stored form
// gives the button; Cancel (the cancel button, also Escape) and the close box with mrCancel. Its
// controls are the members of its stored form's set (SelectDirDlgForm.h, from SelectDirDlg.ui).
class TSelectDirDlg : public TForm, public TSelectDirDlgControls {
public:
    // Creates the dialog, hidden, with the drives filled in and no folder open.
    TSelectDirDlg();

    // The folder the chooser starts in for a text: the folder itself when it exists, else its
    // nearest existing parent (up to its drive's root); an empty text is the current folder.
    // Raises the platform's error, "Cannot open folder <root>: <reason>", when the text's drive
    // cannot be entered.
    static std::string StartFolder(const std::string& text);
    // The dialog as SelectDirectory shows it: from StartFolder(directory), modally; true and the
    // open folder in directory when the user confirms.
    static bool Execute(std::string& directory);

    // Opens folder in the lists and selects its drive. A folder that cannot be entered shows
    // "Cannot open folder <path>: <reason>" in the central error box, changes nothing and
    // gives false.
    bool OpenFolder(const std::string& folder);
    // The folder open in the list: a root keeps its separator, any other has none.
    const std::string& Directory() const { return directory_; }
    // The drives offered, in the order of the drive list.
    const std::vector<TDrive>& Drives() const { return drives_; }

private:
    void DirectoryListDblClick(TObject* Sender);
    void DriveListSelect(TObject* Sender);

    std::string directory_;
    std::vector<TDrive> drives_;
    // The open folder and its ancestors, root first: the directory list's first items.
    std::vector<std::string> ancestors_;
};

}  // namespace vorsilan
