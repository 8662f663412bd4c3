#include "SelectDirDlg.h"

// The program's chooser and its drives, alone in this file: a test program links its own in
// their place and so never links this one.
namespace vorsilan {

bool SelectDirectory(std::string& directory) {
    return TSelectDirDlg::Execute(directory);
}

std::vector<TDrive> ChooserDrives() {
    return Drives();
}

}  // namespace vorsilan
