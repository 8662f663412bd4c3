#include "TestHooks.h"
#include "ui/SelectDirDlg.h"

// The test program's chooser and its drives, linked in place of the program's
// (src/ui/SelectDirectory.cpp): what a test set up answers, else what the program's would.
namespace vorsilan {

namespace {

DirectoryChooser& InjectedChooser() {
    static DirectoryChooser chooser;
    return chooser;
}

DriveLister& InjectedDrives() {
    static DriveLister lister;
    return lister;
}

}  // namespace

bool SelectDirectory(std::string& directory) {
    if (const DirectoryChooser& chooser = InjectedChooser()) return chooser(directory);
    return TSelectDirDlg::Execute(directory);
}

std::vector<TDrive> ChooserDrives() {
    return InjectedDrives() ? InjectedDrives()() : Drives();
}

void SetDirectoryChooser(DirectoryChooser chooser) {
    InjectedChooser() = std::move(chooser);
}

void SetDriveLister(DriveLister lister) {
    InjectedDrives() = std::move(lister);
}

}  // namespace vorsilan
