#include "SelectDirDlg.h"

#include "Application.h"
#include "Widgetset.h"

namespace vorsilan {

namespace {

DirectoryChooser& InjectedChooser() {
    static DirectoryChooser chooser;
    return chooser;
}

}  // namespace

bool SelectDirectory(std::string& directory, int /*options*/, int /*helpContext*/) {
    if (const DirectoryChooser& chooser = InjectedChooser()) return chooser(directory);
    return widgetset::RunDirectoryChooser(Application ? Application->MainForm() : nullptr,
                                          directory);
}

void SetDirectoryChooser(DirectoryChooser chooser) {
    InjectedChooser() = std::move(chooser);
}

}  // namespace vorsilan
