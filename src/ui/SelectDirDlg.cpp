#include "SelectDirDlg.h"

#include "Application.h"
#include "platform/Exception.h"

namespace vorsilan {

namespace {

std::string CannotOpen(const std::string& folder, const std::error_code& error) {
    return "Cannot open folder " + folder + ": " + (error ? FolderErrorText(error) : "");
}

// The folder and its ancestors, root first.
std::vector<std::string> Ancestors(const std::string& folder) {
    std::vector<std::string> chain;
    // Ends only because ParentFolder gives an empty string above the root; OpenFolder takes an
    // entry's position in the chain as its outline level.
    for (std::string at = folder; !at.empty(); at = ParentFolder(at))
        chain.insert(chain.begin(), at);
    return chain;
}

// The drive whose root holds folder most closely, or -1.
int DriveOf(const std::vector<TDrive>& drives, const std::string& folder) {
    // The longest matching root wins: with roots / and /media/usb, the folder /media/usb/a belongs
    // to the second. Between roots of equal length the earlier stays.
    int best = -1;
    for (int i = 0; i < static_cast<int>(drives.size()); ++i)
        if (IsWithin(folder, drives[i].Root) &&
            (best < 0 || drives[i].Root.size() > drives[best].Root.size()))
            best = i;
    return best;
}

}  // namespace

TSelectDirDlg::TSelectDirDlg() : TForm(TSelectDirDlgForm), TSelectDirDlgControls(this) {
    DirectoryName->SetShowsPath();
    // The files are there for orientation only: the chooser picks folders.
    FileList->SetEnabled(false);
    DirectoryList->OnDblClick = std::bind_front(&TSelectDirDlg::DirectoryListDblClick, this);
    DriveList->OnSelect = std::bind_front(&TSelectDirDlg::DriveListSelect, this);

    drives_ = ChooserDrives();
    std::vector<std::string> captions;
    for (const TDrive& drive : drives_) captions.push_back(drive.Caption);
    DriveList->SetItems(captions);
}

std::string TSelectDirDlg::StartFolder(const std::string& text) {
    std::string path = AbsoluteFolder(text);
    std::string root = FolderRoot(path);
    // An unreachable root is an error, while a missing folder below it is not: the loop climbs to
    // the nearest ancestor that exists, so /a/b/c gives /a when only that is left.
    if (std::error_code error = FolderError(root)) throw Exception(CannotOpen(root, error));
    for (std::string at = path; !at.empty(); at = ParentFolder(at))
        if (std::string folder = ExistingFolder(at); !folder.empty()) return folder;
    return root;
}

bool TSelectDirDlg::OpenFolder(const std::string& wanted) {
    std::string path = AbsoluteFolder(wanted);
    std::error_code error = FolderError(path);
    std::string folder = error ? std::string() : ExistingFolder(path);
    if (folder.empty()) {
        if (Application) Application->ShowException(CannotOpen(path, error));
        return false;
    }
    directory_ = folder;
    DirectoryName->SetCaption(folder);
    // The label takes no focus, so a reader would never hear it: the list says it.
    DirectoryList->SetAccessibleDescription(folder);

    // The ancestors open, each a level deeper, then the subfolders closed one level further in.
    TFolderListing listing = ListFolder(folder);
    std::vector<TListItem> items;
    ancestors_ = Ancestors(folder);
    items.reserve(ancestors_.size() + listing.Folders.size());
    for (std::size_t level = 0; level < ancestors_.size(); ++level)
        items.push_back(
            {FolderName(ancestors_[level]), static_cast<int>(level), TListGlyph::OpenFolder});
    int open = static_cast<int>(ancestors_.size()) - 1;
    for (std::string& name : listing.Folders)
        items.push_back({std::move(name), open + 1, TListGlyph::ClosedFolder});
    DirectoryList->SetItems(std::move(items));
    DirectoryList->SetItemIndex(open);

    std::vector<TListItem> files;
    files.reserve(listing.Files.size());
    for (std::string& name : listing.Files) files.push_back({std::move(name)});
    FileList->SetItems(std::move(files));

    DriveList->SetItemIndex(DriveOf(drives_, folder));
    return true;
}

void TSelectDirDlg::DirectoryListDblClick(TObject* /*Sender*/) {
    int index = DirectoryList->ItemIndex();
    if (index < 0 || index >= static_cast<int>(DirectoryList->Items().size())) return;
    // An ancestor by its path; a subfolder by its name in the open folder.
    OpenFolder(index < static_cast<int>(ancestors_.size())
                   ? std::string(ancestors_[index])
                   : SubFolder(directory_, DirectoryList->Items()[index].Text));
}

void TSelectDirDlg::DriveListSelect(TObject* /*Sender*/) {
    int index = DriveList->ItemIndex();
    if (index < 0 || index >= static_cast<int>(drives_.size())) return;
    if (!OpenFolder(drives_[index].Root))
        OpenFolder(std::string(directory_));  // back to where it was, drive list included
}

bool TSelectDirDlg::Execute(std::string& directory) {
    std::string start = StartFolder(directory);
    TSelectDirDlg dialog;
    dialog.OpenFolder(start);
    if (dialog.ShowModal() != mrOk) return false;
    directory = dialog.Directory();
    return true;
}

}  // namespace vorsilan
