// The Windows direct floor: the dialog's windows built straight on user32, gdi32 and comctl32,
// with no component layer, form table, registry store or folder check. Built as vorsilan.exe is,
// with its resources (manifest, icon, glyph strips), it makes the windows the Win32 widgetset
// makes, at the form's sizes, in its font, with its image lists, so that what vorsilan.exe costs
// beyond this is the cost of the layers in between.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "ui/win32/Glyph_win32.h"
#include "ui/win32/Widgetset_win32.h"

// The glyph code asks the widgetset for the module that holds the resources; the floor answers
// that one question itself, so that it links the Win32 widgetset's glyph code and nothing more.
HINSTANCE vorsilan::win32::Instance() {
    return GetModuleHandleW(nullptr);
}

namespace {

// Scale, Glyphs and CentredFrame all read this value. WinMain sets it from the form before it
// sizes the form or makes the font and the children; a later change would not resize what already
// exists.
UINT dpi = 96;

int Scale(int logical) {
    return vorsilan::win32::Scale(logical, dpi);
}

// Position and size are given at 96 DPI and scaled here, so callers must not pass scaled values.
// The window does not take over the font, which has to live as long as the windows that use it.
HWND Child(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style, DWORD exStyle,
           int left, int top, int width, int height, HFONT font) {
    HWND window =
        CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                        Scale(left), Scale(top), Scale(width), Scale(height), parent, nullptr,
                        GetModuleHandleW(nullptr), nullptr);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return window;
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Closing the form reaches DefWindowProcW, which destroys the window. The quit message posted
    // here then makes GetMessageW return 0 and ends the loop in WinMain.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A panel draws its sunken edge, when it has one (its window data says so).
LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint has the background erased with the class brush first, so the edge is drawn
        // over it. It also validates the window; without it WM_PAINT would keep coming.
        HDC dc = BeginPaint(window, &paint);
        RECT area;
        GetClientRect(window, &area);
        if (GetWindowLongPtrW(window, GWLP_USERDATA)) DrawEdge(dc, &area, BDR_SUNKENOUTER, BF_RECT);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A group box paints only its frame, and its panel clips it out: it fills itself.
LRESULT CALLBACK GroupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
    if (message == WM_ERASEBKGND) {
        RECT area;
        GetClientRect(window, &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
        // A nonzero result says that the background is done, so no further erasing follows.
        return 1;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

HWND Panel(HWND form, int top, int height, bool sunken, HFONT font) {
    HWND panel = Child(form, L"VorsilanPanel", L"", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, 0, top,
                       298, height, font);
    // The flag is stored only after creation, which is early enough because the form is still
    // hidden and nothing has been painted.
    SetWindowLongPtrW(panel, GWLP_USERDATA, sunken);
    return panel;
}

void BitBtn(HWND panel, const wchar_t* text, const char* glyph, int left, HFONT font) {
    HWND button =
        Child(panel, L"BUTTON", text, BS_PUSHBUTTON | WS_TABSTOP, 0, left, 4, 81, 25, font);
    BUTTON_IMAGELIST list{};
    list.himl = vorsilan::win32::MakeGlyphs(glyph, dpi);
    list.margin = {Scale(4), 0, 0, 0};
    list.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
    SendMessageW(button, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list));
}

void RegisterClasses(HINSTANCE instance) {
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = FormProc;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A system colour given as a brush is its index plus one, which keeps index 0 apart from
    // having no brush.
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = L"VorsilanForm";
    form.hIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                               GetSystemMetrics(SM_CXICON),
                                               GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    form.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    RegisterClassExW(&form);
    WNDCLASSEXW panel{};
    panel.cbSize = sizeof panel;
    // The edge follows the panel's border, so a change of size has to repaint the whole panel and
    // not just the uncovered part.
    panel.style = CS_HREDRAW | CS_VREDRAW;
    panel.lpfnWndProc = PanelProc;
    panel.hInstance = instance;
    panel.hCursor = form.hCursor;
    panel.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    panel.lpszClassName = L"VorsilanPanel";
    RegisterClassExW(&panel);
}

// The form's frame around its client size at the form's resolution, centred on the work area.
RECT CentredFrame(HWND form) {
    // The styles are read from the form itself, so the frame computed here fits the window it is
    // applied to.
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(form, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(form, GWL_EXSTYLE));
    // At 144 DPI the client area is 447 by 257, from 256.5 rounded up.
    RECT frame{0, 0, Scale(298), Scale(171)};
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    // The function is looked up at run time because older Windows versions lack it; a direct
    // import would keep the program from starting there. The fallback does not take the form's
    // DPI.
    auto adjustForDpi = reinterpret_cast<AdjustForDpiFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32"), "AdjustWindowRectExForDpi")));
    if (adjustForDpi)
        adjustForDpi(&frame, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // On a work area from 0 to 1920, a frame 314 wide starts at (1920 - 314) / 2 = 803.
    int left = (area.left + area.right - width) / 2, top = (area.top + area.bottom - height) / 2;
    return {left, top, left + width, top + height};
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterClasses(instance);
    HWND form = CreateWindowExW(WS_EX_CONTROLPARENT, L"VorsilanForm", L"Vorsilan",
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                                320, 240, nullptr, nullptr, instance, nullptr);
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32"), "GetDpiForWindow")));
    if (getDpiForWindow && getDpiForWindow(form)) dpi = getDpiForWindow(form);
    SendMessageW(form, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    RECT frame = CentredFrame(form);
    SetWindowPos(form, nullptr, frame.left, frame.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    HFONT font = CreateFontW(-MulDiv(8, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE,
                             FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");

    HWND top = Panel(form, 0, 135, true, font);
    HWND group =
        Child(top, L"BUTTON", L"", BS_GROUPBOX, WS_EX_CONTROLPARENT, 16, 72, 265, 37, font);
    SetWindowSubclass(group, GroupProc, 1, 0);
    HWND first = Child(group, L"BUTTON", L"36 FPS", BS_RADIOBUTTON, 0, 8, 14, 127, 19, font);
    Child(group, L"BUTTON", L"60 FPS", BS_RADIOBUTTON, 0, 135, 14, 127, 19, font);
    SendMessageW(first, BM_SETCHECK, BST_CHECKED, 0);
    // The label as wide and high as its text.
    HDC dc = GetDC(form);
    HGDIOBJ old = SelectObject(dc, font);
    RECT text{0, 0, 0, 0};
    DrawTextW(dc, L"GPL folder", -1, &text, DT_CALCRECT | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(form, dc);
    Child(top, L"STATIC", L"GPL folder", SS_LEFT, 0, 16, 20, MulDiv(text.right, 96, dpi),
          MulDiv(text.bottom, 96, dpi), font);
    Child(top, L"EDIT", L"c:\\", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 16, 36, 241, 21,
          font);
    Child(top, L"BUTTON", L"...", BS_PUSHBUTTON, 0, 256, 36, 25, 25, font);
    Panel(form, 135, 3, false, font);
    HWND bottom = Panel(form, 138, 33, true, font);
    BitBtn(bottom, L"OK", "ok", 125, font);
    BitBtn(bottom, L"Cancel", "cancel", 209, font);

    ShowWindow(form, SW_SHOW);
    UpdateWindow(form);
    SetFocus(first);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
