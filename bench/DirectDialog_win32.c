/* The Windows direct floor: the dialog's windows built straight on user32, gdi32 and comctl32,
 * with no component layer, form table, registry store or folder check, and written in C, so that
 * it carries no C++ run-time library either. Built as vorsilan.exe is (static, hardened), with its
 * resources (manifest, icon, glyph strips), it makes the windows the Win32 widgetset makes, at the
 * form's sizes, in its font, with the same image lists made from the same strips the same way, so
 * that what vorsilan.exe costs beyond this is the cost of the layers in between and of the
 * language they are written in. */
#include <windows.h>
/* After windows.h, which it needs. */
#include <commctrl.h>

static UINT dpi = 96;

static int Scale(int logical) {
    return MulDiv(logical, (int)dpi, 96);
}

static HWND Child(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style,
                  DWORD exStyle, int left, int top, int width, int height, HFONT font) {
    HWND window = CreateWindowExW(
        exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, Scale(left),
        Scale(top), Scale(width), Scale(height), parent, NULL, GetModuleHandleW(NULL), NULL);
    SendMessageW(window, WM_SETFONT, (WPARAM)font, TRUE);
    return window;
}

static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

/* A panel draws its sunken edge, when it has one (its window data says so). */
static LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT area;
        GetClientRect(window, &area);
        if (GetWindowLongPtrW(window, GWLP_USERDATA)) DrawEdge(dc, &area, BDR_SUNKENOUTER, BF_RECT);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

/* A group box paints only its frame, and its panel clips it out: it fills itself. */
static LRESULT CALLBACK GroupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR id, DWORD_PTR data) {
    (void)id;
    (void)data;
    if (message == WM_ERASEBKGND) {
        RECT area;
        GetClientRect(window, &area);
        FillRect((HDC)wParam, &area, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

static HWND Panel(HWND form, int top, int height, BOOL sunken, HFONT font) {
    HWND panel = Child(form, L"VorsilanPanel", L"", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, 0, top,
                       298, height, font);
    SetWindowLongPtrW(panel, GWLP_USERDATA, sunken);
    return panel;
}

/* The glyph strip's two images as a button image list, as the Win32 widgetset makes it: the
 * left one in every state but the disabled one, the right one there; the strip's bottom-left
 * colour is transparent. name is the strip's resource, large its drawing at twice the size. */
static HIMAGELIST MakeGlyphs(const wchar_t* name, const wchar_t* large) {
    /* Normal, hot, pressed, disabled, default, stylus hot. */
    static const int from[6] = {0, 0, 0, 1, 0, 0};
    HINSTANCE instance = GetModuleHandleW(NULL);
    HBITMAP strip = NULL, states;
    BITMAP info;
    HDC screen, source, target;
    HGDIOBJ oldSource, oldTarget;
    COLORREF transparent;
    HIMAGELIST list;
    int half, height, side = Scale(18), i;
    if (dpi >= 144)
        strip = (HBITMAP)LoadImageW(instance, large, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!strip)
        strip = (HBITMAP)LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!strip) return NULL;
    ZeroMemory(&info, sizeof info);
    GetObjectW(strip, sizeof info, &info);
    half = info.bmWidth / 2;
    height = info.bmHeight;

    screen = GetDC(NULL);
    source = CreateCompatibleDC(screen);
    target = CreateCompatibleDC(screen);
    oldSource = SelectObject(source, strip);
    transparent = GetPixel(source, 0, height - 1);
    states = CreateCompatibleBitmap(screen, side * 6, side);
    oldTarget = SelectObject(target, states);
    SetStretchBltMode(target, COLORONCOLOR);
    for (i = 0; i < 6; ++i)
        StretchBlt(target, i * side, 0, side, side, source, from[i] * half, 0, half, height,
                   SRCCOPY);
    SelectObject(target, oldTarget);
    SelectObject(source, oldSource);
    DeleteDC(target);
    DeleteDC(source);
    ReleaseDC(NULL, screen);

    list = ImageList_Create(side, side, ILC_COLOR24 | ILC_MASK, 6, 0);
    ImageList_AddMasked(list, states, transparent);
    DeleteObject(states);
    DeleteObject(strip);
    return list;
}

static void BitBtn(HWND panel, const wchar_t* text, const wchar_t* glyph, const wchar_t* large,
                   int left, HFONT font) {
    HWND button =
        Child(panel, L"BUTTON", text, BS_PUSHBUTTON | WS_TABSTOP, 0, left, 4, 81, 25, font);
    BUTTON_IMAGELIST list;
    ZeroMemory(&list, sizeof list);
    list.himl = MakeGlyphs(glyph, large);
    list.margin.left = Scale(4);
    list.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
    SendMessageW(button, BCM_SETIMAGELIST, 0, (LPARAM)&list);
}

static void RegisterClasses(HINSTANCE instance) {
    WNDCLASSEXW form, panel;
    ZeroMemory(&form, sizeof form);
    form.cbSize = sizeof form;
    form.lpfnWndProc = FormProc;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    form.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    form.lpszClassName = L"VorsilanForm";
    form.hIcon = (HICON)LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                   GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR);
    form.hIconSm =
        (HICON)LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                          GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR);
    RegisterClassExW(&form);
    ZeroMemory(&panel, sizeof panel);
    panel.cbSize = sizeof panel;
    panel.style = CS_HREDRAW | CS_VREDRAW;
    panel.lpfnWndProc = PanelProc;
    panel.hInstance = instance;
    panel.hCursor = form.hCursor;
    panel.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    panel.lpszClassName = L"VorsilanPanel";
    RegisterClassExW(&panel);
}

typedef BOOL(WINAPI* AdjustForDpiFn)(LPRECT, DWORD, BOOL, DWORD, UINT);
typedef UINT(WINAPI* GetDpiForWindowFn)(HWND);

/* The form's frame around its client size at the form's resolution, centred on the work area. */
static RECT CentredFrame(HWND form) {
    DWORD style = (DWORD)GetWindowLongPtrW(form, GWL_STYLE);
    DWORD exStyle = (DWORD)GetWindowLongPtrW(form, GWL_EXSTYLE);
    RECT frame, area, centred;
    AdjustForDpiFn adjustForDpi = (AdjustForDpiFn)(void (*)(void))GetProcAddress(
        GetModuleHandleW(L"user32"), "AdjustWindowRectExForDpi");
    int width, height;
    SetRect(&frame, 0, 0, Scale(298), Scale(171));
    if (adjustForDpi)
        adjustForDpi(&frame, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    SetRectEmpty(&area);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    width = frame.right - frame.left;
    height = frame.bottom - frame.top;
    centred.left = (area.left + area.right - width) / 2;
    centred.top = (area.top + area.bottom - height) / 2;
    centred.right = centred.left + width;
    centred.bottom = centred.top + height;
    return centred;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    GetDpiForWindowFn getDpiForWindow;
    HWND form, top, group, first, bottom;
    RECT frame, text = {0, 0, 0, 0};
    HFONT font;
    HDC dc;
    HGDIOBJ old;
    MSG message;
    (void)previous;
    (void)command;
    (void)show;
    InitCommonControlsEx(&controls);
    RegisterClasses(instance);
    form = CreateWindowExW(WS_EX_CONTROLPARENT, L"VorsilanForm", L"Vorsilan",
                           WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 320,
                           240, NULL, NULL, instance, NULL);
    getDpiForWindow = (GetDpiForWindowFn)(void (*)(void))GetProcAddress(GetModuleHandleW(L"user32"),
                                                                        "GetDpiForWindow");
    if (getDpiForWindow && getDpiForWindow(form)) dpi = getDpiForWindow(form);
    SendMessageW(form, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    frame = CentredFrame(form);
    SetWindowPos(form, NULL, frame.left, frame.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    font = CreateFontW(-MulDiv(8, (int)dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");

    top = Panel(form, 0, 135, TRUE, font);
    group = Child(top, L"BUTTON", L"", BS_GROUPBOX, WS_EX_CONTROLPARENT, 16, 72, 265, 37, font);
    SetWindowSubclass(group, GroupProc, 1, 0);
    first = Child(group, L"BUTTON", L"36 FPS", BS_RADIOBUTTON, 0, 8, 14, 127, 19, font);
    Child(group, L"BUTTON", L"60 FPS", BS_RADIOBUTTON, 0, 135, 14, 127, 19, font);
    SendMessageW(first, BM_SETCHECK, BST_CHECKED, 0);
    /* The label as wide and high as its text. */
    dc = GetDC(form);
    old = SelectObject(dc, font);
    DrawTextW(dc, L"GPL folder", -1, &text, DT_CALCRECT | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(form, dc);
    Child(top, L"STATIC", L"GPL folder", SS_LEFT, 0, 16, 20, MulDiv(text.right, 96, (int)dpi),
          MulDiv(text.bottom, 96, (int)dpi), font);
    Child(top, L"EDIT", L"c:\\", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 16, 36, 241, 21,
          font);
    Child(top, L"BUTTON", L"...", BS_PUSHBUTTON, 0, 256, 36, 25, 25, font);
    Panel(form, 135, 3, FALSE, font);
    bottom = Panel(form, 138, 33, TRUE, font);
    BitBtn(bottom, L"OK", L"OK", L"OK_2X", 125, font);
    BitBtn(bottom, L"Cancel", L"CANCEL", L"CANCEL_2X", 209, font);

    ShowWindow(form, SW_SHOW);
    UpdateWindow(form);
    SetFocus(first);
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
