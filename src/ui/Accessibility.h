#pragma once

namespace vorsilan {

// Tells assistive technology what the stand-in controls are: a form is a top-level frame named
// by its caption, and a panel is a panel rather than a window of its own. Call once, after the
// QApplication exists; the interfaces it installs are asked before the toolkit's own.
void InstallAccessibility();

}  // namespace vorsilan
