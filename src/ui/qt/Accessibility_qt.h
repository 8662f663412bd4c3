#pragma once

namespace vorsilan::qtws {

// Tells assistive technology what the components are; the interfaces it installs are asked
// before the toolkit's own. Called once the QApplication exists.
void InstallAccessibility();

}  // namespace vorsilan::qtws
