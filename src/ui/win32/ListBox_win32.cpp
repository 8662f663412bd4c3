// The list boxes: system list boxes that draw their items themselves, so that an outline list
// can indent each item by its level and show a folder, open or closed, before it.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "ControlKind_win32.h"
#include "Widgetset_win32.h"
#include "ui/Form.h"
#include "ui/ListBox.h"
#include "ui/Widgetset.h"

namespace vorsilan {

using namespace win32;

namespace {

// Fills list boxes, measures their rows and paints them. SetListItems puts the texts into the
// window and sets the row height; when a row needs painting, the parent's WM_DRAWITEM comes
// through ListOwnerDraw to DrawItem, which reads level, glyph and text from the TListBox and not
// from the window. The window's rows and the component's items must therefore keep the same order.
// Sizes here are logical and are scaled to the form's resolution on use.
constexpr int kItemHeight = 16, kGlyphSize = 14;

bool HasGlyphs(const std::vector<TListItem>& items) {
    for (const TListItem& item : items)
        if (item.Glyph != TListGlyph::None) return true;
    return false;
}

// A small folder drawn with GDI, open (with its flap turned down) or closed.
void DrawFolder(HDC dc, int x, int y, int size, bool open) {
    HBRUSH fill = CreateSolidBrush(open ? RGB(255, 230, 120) : RGB(240, 200, 80));
    HPEN edge = CreatePen(PS_SOLID, 1, RGB(128, 96, 0));
    HGDIOBJ oldBrush = SelectObject(dc, fill), oldPen = SelectObject(dc, edge);
    int tab = size / 3;
    // At size 14 the tab is 4 wide and the points are (0,2), (4,2), (5,3), (13,3), (13,12) and
    // (0,12), relative to x and y.
    POINT shape[] = {{x, y + size / 5},
                     {x + tab, y + size / 5},
                     {x + tab + size / 8, y + size / 5 + size / 8},
                     {x + size - 1, y + size / 5 + size / 8},
                     {x + size - 1, y + size - 2},
                     {x, y + size - 2}};
    Polygon(dc, shape, 6);
    if (open) {
        // Drawn over the body, so it covers its lower half: at size 14 the points are (2,7),
        // (14,7), (11,12) and (0,12).
        POINT flap[] = {{x + size / 6, y + size / 2},
                        {x + size, y + size / 2},
                        {x + size - 1 - size / 6, y + size - 2},
                        {x, y + size - 2}};
        Polygon(dc, flap, 4);
    }
    // The old objects go back first, because a brush or pen must not be deleted while it is
    // selected into a device context.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(fill);
    DeleteObject(edge);
}

void DrawItem(const DRAWITEMSTRUCT& draw) {
    WidgetHandle* handle = HandleOf(draw.hwndItem);
    if (!handle || handle->Destroying) return;
    auto* list = static_cast<TListBox*>(handle->Control);
    // An empty list that has the focus is drawn with itemID -1. The size test keeps the index
    // inside the component's items, which are held apart from the window's rows.
    if (draw.itemID == static_cast<UINT>(-1) || draw.itemID >= list->Items().size()) return;
    const TListItem& item = list->Items()[draw.itemID];
    UINT dpi = FormDpi(handle);
    bool selected = draw.itemState & ODS_SELECTED, enabled = IsWindowEnabled(draw.hwndItem);
    HDC dc = draw.hDC;
    RECT area = draw.rcItem;
    // The whole row is filled first, since the text is drawn with a transparent background and
    // would otherwise lie over the old pixels.
    FillRect(dc, &area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const Win32Kind& kind = Win32KindOf(handle->Control->Kind());
    int left = area.left + Scale(kind.ItemLeft + kind.ItemIndent * item.Level, dpi);
    if (item.Glyph != TListGlyph::None) {
        // At 144 dpi a row of 24 pixels takes a folder of 21, placed (24 - 21) / 2 = 1 below the
        // top, and the text starts 21 + 6 pixels further right.
        int size = Scale(kGlyphSize, dpi);
        DrawFolder(dc, left, area.top + (area.bottom - area.top - size) / 2, size,
                   item.Glyph == TListGlyph::OpenFolder);
        left += size + Scale(4, dpi);
    }
    std::wstring text = Wide(item.Text);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(!enabled   ? COLOR_GRAYTEXT
                                 : selected ? COLOR_HIGHLIGHTTEXT
                                            : COLOR_WINDOWTEXT));
    RECT label = area;
    label.left = left;
    // DT_NOPREFIX shows an ampersand in a name as it is, instead of underlining the next letter.
    DrawTextW(dc, text.c_str(), -1, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (draw.itemState & ODS_FOCUS) DrawFocusRect(dc, &area);
}

}  // namespace

bool win32::ListOwnerDraw(UINT dpi, UINT message, LPARAM lParam) {
    if (message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (measure->CtlType != ODT_LISTBOX) return false;
        // MEASUREITEMSTRUCT carries no window handle, which is why the resolution comes in as a
        // parameter.
        measure->itemHeight = Scale(kItemHeight, dpi);
        return true;
    }
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    // The message is tested before CtlType is read, as lParam points to a DRAWITEMSTRUCT only for
    // WM_DRAWITEM.
    if (message != WM_DRAWITEM || draw->CtlType != ODT_LISTBOX) return false;
    DrawItem(*draw);
    return true;
}

int win32::ListRow(const WidgetHandle* list) {
    // Asking for the row does not make the window, unlike SetListRow, which goes through
    // MadeWindow.
    if (!list->Window) return -1;
    LRESULT index = SendMessageW(list->Window, LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? -1 : static_cast<int>(index);
}

void win32::SetListRow(WidgetHandle* list, int index) {
    // An index of -1 clears the selection.
    SendMessageW(MadeWindow(list), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace widgetset {

void SetListItems(WidgetHandle* list, const std::vector<TListItem>& items) {
    HWND window = MadeWindow(list);
    // Not drawn until filled, and its storage taken once for all the items.
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    SendMessageW(window, LB_RESETCONTENT, 0, 0);
    std::size_t textSize = 0;
    // Text is UTF-8, whose byte count is never below its count of UTF-16 units, so the estimate is
    // large enough; the 1 is for the terminating null.
    for (const TListItem& item : items) textSize += (item.Text.size() + 1) * sizeof(wchar_t);
    SendMessageW(window, LB_INITSTORAGE, items.size(), static_cast<LPARAM>(textSize));
    for (const TListItem& item : items)
        SendMessageW(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item.Text).c_str()));
    // Items with a folder need its height; text alone takes the font's, as a plain list does.
    int height = Scale(kItemHeight, FormDpi(list));
    if (!HasGlyphs(items)) {
        HDC dc = GetDC(window);
        // A fresh device context holds the system font, so the list's own font must be selected
        // before the metrics are read.
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        height = metrics.tmHeight;
    }
    SendMessageW(window, LB_SETITEMHEIGHT, 0, height);
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    // Turning redraw on again does not repaint what changed meanwhile, so the whole list is
    // invalidated.
    InvalidateRect(window, nullptr, TRUE);
}

}  // namespace widgetset
}  // namespace vorsilan
