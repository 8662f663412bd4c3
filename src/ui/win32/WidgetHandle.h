#pragma once

// The directory chooser's name for WidgetHandle_win32.h and Widgetset_win32.h, until the
// chooser being replaced includes those.
#include "Widgetset_win32.h"
