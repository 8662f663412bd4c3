// The drop-down box: a system drop-down list.
#include <windows.h>

#include "Widgetset_win32.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/Widgetset.h"

namespace vorsilan {

using namespace win32;

namespace {

// Set while the box handles its own resizing.
bool sizing = false;

}  // namespace

void win32::KeepComboListHeight(WidgetHandle* box) {
    box->KeepsListHeight = true;
}

// The component layer places the closed box; the window it asks for reaches down over the open
// list too, which the box then keeps as its list's height while it shrinks to the closed box.
bool win32::ComboBoxMessage(WidgetHandle* box, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result) {
    if (message == CB_SETCURSEL && Reporting(box)) {
        // Another program's selection: the box reports it as a change.
        result = CallWindowProcW(box->BaseProc, box->Window, message, wParam, lParam);
        static_cast<TComboBox*>(box->Control)->WidgetIndexChanged();
        return true;
    }
    if (message == WM_WINDOWPOSCHANGING && !sizing && box->KeepsListHeight) {
        auto* place = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!(place->flags & SWP_NOSIZE))
            place->cy = Scale(box->Bounds.Height + kDropDownListHeight, FormDpi(box));
    } else if (message == WM_SIZE) {
        sizing = true;
        result = CallWindowProcW(box->BaseProc, box->Window, message, wParam, lParam);
        sizing = false;
        return true;
    }
    return false;
}

int win32::ComboRow(const WidgetHandle* box) {
    if (!box->Window) return -1;
    LRESULT index = SendMessageW(box->Window, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void win32::SetComboRow(WidgetHandle* box, int index) {
    MadeWindow(box);
    SendOwn(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace widgetset {

void SetComboItems(WidgetHandle* box, const std::vector<std::string>& items) {
    HWND window = MadeWindow(box);
    SendMessageW(window, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items)
        SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
}

bool IsDroppedDown(const WidgetHandle* box) {
    return box->Window && SendMessageW(box->Window, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

void CloseDropDown(WidgetHandle* box, bool pick) {
    // The box's own keys: Enter takes the item under the cursor, Escape does not.
    if (box->Window) SendMessageW(box->Window, WM_KEYDOWN, pick ? VK_RETURN : VK_ESCAPE, 1);
}

}  // namespace widgetset
}  // namespace vorsilan
