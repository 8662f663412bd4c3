// A bitmap button: a push button with the glyph strip's images beside its caption.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>

#include <utility>

#include "Glyph_win32.h"
#include "Widgetset_win32.h"
#include "ui/Widgetset.h"

namespace vorsilan::win32 {

void ApplyGlyph(WidgetHandle* handle) {
    if (!handle->Window) return;  // the window is given its glyph as it is made
    if (handle->Glyphs) {
        BUTTON_IMAGELIST none{};
        none.himl = nullptr;
        SendMessageW(handle->Window, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&none));
        ImageList_Destroy(std::exchange(handle->Glyphs, nullptr));
    }
    if (handle->Glyph.empty()) return;
    UINT dpi = FormDpi(handle);
    handle->Glyphs = MakeGlyphs(handle->Glyph, dpi);
    if (!handle->Glyphs) return;
    BUTTON_IMAGELIST list{};
    list.himl = handle->Glyphs;
    list.margin = {Scale(4, dpi), 0, 0, 0};
    list.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
    SendMessageW(handle->Window, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list));
}

}  // namespace vorsilan::win32

namespace vorsilan::widgetset {

using namespace vorsilan::win32;

void SetGlyph(WidgetHandle* button, const std::string& glyph) {
    button->Glyph = glyph;
    ApplyGlyph(button);
}

void SetDefaultButton(WidgetHandle* button, bool isDefault) {
    SendMessageW(MadeWindow(button), BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                 TRUE);
}

}  // namespace vorsilan::widgetset
