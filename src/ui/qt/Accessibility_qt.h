#pragma once

#include <QAccessible>

#include "ui/Control.h"

namespace vorsilan::qtws {

// Tells assistive technology what the components are; the interfaces it installs are asked
// before the toolkit's own. Called once the QApplication exists.
void InstallAccessibility();

// The role a reader hears the control as, as Qt names it: its kind's, a dialog's where the
// component layer says so.
QAccessible::Role QtRole(const TControl& control);

}  // namespace vorsilan::qtws
