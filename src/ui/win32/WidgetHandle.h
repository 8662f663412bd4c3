#pragma once

// The directory chooser's name for WidgetHandle_win32.h, until the chooser being replaced
// includes that.
#include "WidgetHandle_win32.h"
