#pragma once

#include <QAccessible>

#include "ui/ControlKind.h"

namespace vorsilan::qtws {

// Tells assistive technology what the components are; the interfaces it installs are asked
// before the toolkit's own. Called once the QApplication exists.
void InstallAccessibility();

// A role as Qt names it.
QAccessible::Role QtRole(TAccessibleRole role);

}  // namespace vorsilan::qtws
