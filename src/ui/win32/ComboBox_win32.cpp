// The drop-down box: a system drop-down list.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "WidgetHandle.h"
#include "ui/Form.h"
#include "ui/Widgetset.h"

namespace vorsilan {

using namespace win32;

namespace {

// The height of the open list, logical: a window's height includes it.
constexpr int kListHeight = 180;
constexpr UINT_PTR kSubclassId = 0x434F;  // apart from the widgetset's and the reader's

UINT DpiFor(const WidgetHandle* handle) {
    TForm* form = handle->Control->Form();
    return form && form->Handle() ? form->Handle()->Dpi : handle->Dpi;
}

// MinGW's 64-bit comctl32 import library has no GetWindowSubclass: a property marks the box.
const wchar_t kPlacedProperty[] = L"Vorsilan.DropDownPlaced";

// Set while the box handles its own resizing.
bool sizing = false;

// The component layer places the closed box; the window it asks for reaches down over the open
// list too, which the box then keeps as its list's height while it shrinks to the closed box.
LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                         DWORD_PTR data) {
    auto* handle = reinterpret_cast<WidgetHandle*>(data);
    if (message == WM_WINDOWPOSCHANGING && !sizing) {
        auto* place = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!(place->flags & SWP_NOSIZE))
            place->cy = Scale(handle->Bounds.Height + kListHeight, DpiFor(handle));
    } else if (message == WM_SIZE) {
        sizing = true;
        LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        sizing = false;
        return result;
    } else if (message == WM_NCDESTROY) {
        RemovePropW(window, kPlacedProperty);
        RemoveWindowSubclass(window, BoxProc, kSubclassId);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

HWND Box(WidgetHandle* handle) {
    if (!GetPropW(handle->Window, kPlacedProperty)) {
        SetPropW(handle->Window, kPlacedProperty, handle->Window);
        SetWindowSubclass(handle->Window, BoxProc, kSubclassId,
                          reinterpret_cast<DWORD_PTR>(handle));
        RECT now{};
        GetWindowRect(handle->Window, &now);
        SetWindowPos(handle->Window, nullptr, 0, 0, now.right - now.left, now.bottom - now.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return handle->Window;
}

}  // namespace

namespace widgetset {

void SetComboItems(WidgetHandle* box, const std::vector<std::string>& items) {
    HWND window = Box(box);
    SendMessageW(window, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items)
        SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
}

int ComboItemIndex(const WidgetHandle* box) {
    LRESULT index = SendMessageW(box->Window, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void SetComboItemIndex(WidgetHandle* box, int index) {
    SendMessageW(Box(box), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

bool IsDroppedDown(const WidgetHandle* box) {
    return SendMessageW(box->Window, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

void CloseDropDown(WidgetHandle* box, bool pick) {
    // The box's own keys: Enter takes the item under the cursor, Escape does not.
    SendMessageW(box->Window, WM_KEYDOWN, pick ? VK_RETURN : VK_ESCAPE, 1);
}

void SimulateSelect(WidgetHandle* box, int index) {
    HWND window = Box(box);
    if (!IsWindowEnabled(window) || !IsWindowVisible(window)) return;
    SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), CBN_SELENDOK),
                 reinterpret_cast<LPARAM>(window));
}

}  // namespace widgetset
}  // namespace vorsilan
