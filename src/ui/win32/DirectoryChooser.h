#pragma once

#include <windows.h>

#include <string>

#include "ui/Control.h"

namespace vorsilan::win32 {

// The directory chooser, as a modal window over owner (which may be null): captioned "Select
// Directory", centred on the primary screen's work area, with the open folder's path, its
// folder list (a double click opens one), its greyed file list, the drives of
// GetLogicalDriveStrings, and OK (the default button) and Cancel (Escape). It starts in
// directory when that folder exists, else in its nearest existing parent, else in the current
// folder. Returns true only on OK (or Enter), and then sets directory to the folder open in
// the list: a drive root keeps its backslash ("C:\"), any other folder has none. A drive it
// cannot change to raises Exception before the window opens. A screen reader hears each list
// and the drive box by the caption shown for it.
bool RunDirectoryChooser(HWND owner, const TFont& font, std::string& directory);

// The window class of the chooser, for tests that answer it.
inline constexpr wchar_t kChooserClass[] = L"VorsilanChooser";

}  // namespace vorsilan::win32
