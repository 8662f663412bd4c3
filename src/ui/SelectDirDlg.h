#pragma once

#include <functional>
#include <string>

namespace vorsilan {

// The directory chooser: a modal dialog captioned "Select Directory", centred on the screen,
// that starts in directory when that folder exists. Returns true only when the user confirms,
// and then sets directory to the folder open in its list (a drive root keeps its separator, any
// other folder has none); otherwise leaves it alone. There are no options and no help to set:
// both arguments are accepted and have no effect. A drive it cannot change to raises the
// platform's error before it opens.
bool SelectDirectory(std::string& directory, int options = 0, int helpContext = 0);

// Test hook: chooser answers in the user's place from now on, taking the text and returning what
// the dialog would; an empty one brings the widgetset's dialog back.
using DirectoryChooser = std::function<bool(std::string& directory)>;
void SetDirectoryChooser(DirectoryChooser chooser);

}  // namespace vorsilan
