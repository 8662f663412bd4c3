#pragma once

// The program's stored choices as the dialog cases see them: the store file on Linux, the
// registry key on Windows.
#ifdef _WIN32
#include "TestStore_win32.h"
#else
#include "TestStore_posix.h"
#endif
