#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>

namespace vorsilan::win32 {

// The glyph strip's two images as a button image list at dpi, or null when the program has no
// such bitmap resource (its 2x drawing is used from 144 dots per inch).
HIMAGELIST MakeGlyphs(const std::string& glyph, UINT dpi);

}  // namespace vorsilan::win32
