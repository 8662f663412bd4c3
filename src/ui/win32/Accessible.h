#pragma once

// The directory chooser's name for Accessibility_win32.h, until the chooser being replaced
// includes that.
#include "Accessibility_win32.h"
