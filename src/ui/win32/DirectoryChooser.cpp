/*
 * Lets the user pick a folder in a modal window built by hand from plain controls, with its own
 * message loop. RunDirectoryChooser settles the starting folder, creates the window and its
 * children, fills the drive box and then loops until ChooserProc sets Done. One Chooser object on
 * its stack holds the shared state, and the window reaches it through its user data. Open is the
 * single place that changes the current folder: it rebuilds the path text, the folder rows, the
 * file list and the drive selection together. The rows in the list box and the entries in Folders
 * must stay in the same order, because both drawing and double clicks use the row number as an
 * index.
 */
#include "DirectoryChooser.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <vector>

#include "Accessible.h"
#include "WidgetHandle.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "ui/Application.h"

namespace vorsilan::win32 {

namespace {

// These ids share the WM_COMMAND switch with IDOK (1) and IDCANCEL (2), so they must not collide
// with those.
enum : int { kDirectories = 101, kFiles, kDrives, kPath };

// Logical geometry of the chooser's client area, at 96 dots per inch.
constexpr int kClientWidth = 360, kClientHeight = 236;

struct Folder {
    // The full path, so that a double click can open it directly; the list shows just its last
    // part.
    std::wstring Path;
    int Level;
    bool Open;  // the open folder or one of its parents
};

// The state of one run. ChooserProc keeps a raw pointer to it, so it must stay at the same address
// until the window is destroyed.
struct Chooser {
    HWND Window = nullptr;
    HWND PathText = nullptr;
    HWND Directories = nullptr;
    HWND Files = nullptr;
    HWND Drives = nullptr;
    UINT Dpi = 96;
    HFONT Font = nullptr;
    // The open folder as Normal leaves it. It changes only when Open succeeds, so after a failure
    // it still names the last folder that could be entered.
    std::wstring Directory;
    // Index i is row i of the Directories list box, which therefore must not get a sorting style.
    std::vector<Folder> Folders;
    // Index i is entry i of the Drives box. It holds roots such as "C:\", while the box shows
    // "c:".
    std::vector<std::wstring> DriveRoots;
    // Ends the loop in RunDirectoryChooser; the window procedure never destroys the window itself.
    bool Done = false;
    // Set only together with Done, by IDOK, so any other way out of the loop counts as a cancel.
    bool Confirmed = false;
};

// The system's text for an error code, or "error " and the number when the system has none. System
// messages usually end in a full stop and a line break, which are cut off so that the text can
// close a longer sentence.
std::wstring Message(DWORD error) {
    wchar_t* text = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring result = length ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text, and the caller has to
    // release it with LocalFree.
    if (text) LocalFree(text);
    while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r' ||
                               result.back() == L' ' || result.back() == L'.'))
        result.pop_back();
    return result;
}

std::string CannotOpen(const std::wstring& folder, DWORD error) {
    return "Cannot open folder " + Utf8(folder) + ": " + Utf8(Message(error));
}

std::wstring FullPath(const std::wstring& path) {
    // With no buffer the call returns the size needed including the terminator; the second call
    // returns the length without it, so the resize drops the extra character. An empty result
    // means failure.
    DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) return {};
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    full.resize(length);
    return full;
}

// The root of a full path: "C:\" or "\\server\share\".
std::wstring RootOf(const std::wstring& path) {
    if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2) + L"\\";
    if (path.rfind(L"\\\\", 0) == 0) {
        std::size_t share = path.find(L'\\', 2);
        std::size_t end = share == std::wstring::npos ? share : path.find(L'\\', share + 1);
        return (end == std::wstring::npos ? path : path.substr(0, end)) + L"\\";
    }
    // A path of neither form is its own root, so Normal trims nothing from it and StartFolder does
    // not climb above it.
    return path;
}

// Without a trailing separator, except at a root.
std::wstring Normal(std::wstring path) {
    std::wstring root = RootOf(path);
    while (path.size() > root.size() && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    // A path can be shorter than its root when only the separator is missing: \\server\share
    // becomes \\server\share\.
    return path.size() < root.size() ? root : path;
}

bool IsFolder(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder the chooser starts in for text, or raises the error of a drive it cannot enter.
std::wstring StartFolder(const std::string& text) {
    std::wstring path = FullPath(Wide(text.empty() ? "." : text));
    if (path.empty()) path = FullPath(L".");
    path = Normal(path);
    std::wstring root = RootOf(path);
    if (!IsFolder(root)) throw Exception(CannotOpen(root, GetLastError()));
    // Climbs one level at a time. If C:\a\b does not exist, it tries C:\a and then C:\, where the
    // length equals the root's and the loop ends; the root was already checked above.
    while (!IsFolder(path) && path.size() > root.size())
        path = Normal(path.substr(0, path.find_last_of(L'\\') + 1));
    return path;
}

// CompareStringW returns 1, 2 or 3 for less, equal and greater, so subtracting CSTR_EQUAL (2)
// gives the usual negative, zero or positive result. The order follows the user's locale and
// ignores case.
int Compare(const std::wstring& a, const std::wstring& b) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) -
           CSTR_EQUAL;
}

// Appends to both vectors and then sorts them whole, so callers pass them in empty. A folder that
// cannot be searched adds nothing and reports nothing; Open has probed it beforehand.
void Listing(const std::wstring& folder, std::vector<std::wstring>& folders,
             std::vector<std::wstring>& files) {
    std::wstring pattern = folder + (folder.back() == L'\\' ? L"*" : L"\\*");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = found.cFileName;
        // The entries for the folder itself and its parent are dropped, since the parents already
        // have rows of their own.
        if (name == L"." || name == L"..") continue;
        (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? folders : files).push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    auto less = [](const std::wstring& a, const std::wstring& b) { return Compare(a, b) < 0; };
    std::sort(folders.begin(), folders.end(), less);
    std::sort(files.begin(), files.end(), less);
}

// The central error box's text, caption and icon, but owned by the chooser: the application's
// own box would enable the main form again afterwards, which breaks the chooser's modality.
void ShowError(Chooser& chooser, const std::string& message) {
    std::string caption = Application ? Application->Title() : std::string();
    MessageBoxW(chooser.Window, Wide(ErrorBoxText(message)).c_str(), Wide(caption).c_str(),
                MB_OK | MB_ICONSTOP);
}

// Opens folder in the lists; false, with nothing changed, when it cannot be entered.
bool Open(Chooser& chooser, const std::wstring& wanted) {
    std::wstring folder = Normal(FullPath(wanted));
    std::wstring pattern = folder + (folder.back() == L'\\' ? L"*" : L"\\*");
    WIN32_FIND_DATAW probe;
    HANDLE search = FindFirstFileW(pattern.c_str(), &probe);
    // An empty drive root has no "." or ".." entries, so the search there fails with
    // ERROR_FILE_NOT_FOUND. That is a folder with nothing in it, not one that cannot be entered.
    if (search == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND) {
        ShowError(chooser, CannotOpen(folder, GetLastError()));
        return false;
    }
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    // The chooser's state changes only from here on, after the probe, which is what lets a failed
    // call leave everything as it was.
    chooser.Directory = folder;
    SetWindowTextW(chooser.PathText, folder.c_str());

    std::vector<std::wstring> folders, files;
    Listing(folder, folders, files);
    chooser.Folders.clear();
    std::wstring root = RootOf(folder);
    chooser.Folders.push_back({root, 0, true});
    // Adds a row for each part below the root. For C:\a\b the root length is 3: the first pass
    // ends at 4 and adds C:\a, the second starts at 5, finds no further separator and adds C:\a\b.
    // At a root the loop does not run.
    for (std::size_t at = root.size(); at < folder.size();) {
        std::size_t end = folder.find(L'\\', at);
        if (end == std::wstring::npos) end = folder.size();
        // The level is the number of rows so far, which works because each parent adds exactly one
        // row.
        chooser.Folders.push_back(
            {folder.substr(0, end), static_cast<int>(chooser.Folders.size()), true});
        at = end + 1;
    }
    // Taken before the subfolders are added, so it is the row of the open folder, and its level
    // too.
    int open = static_cast<int>(chooser.Folders.size()) - 1;
    std::wstring base = folder.back() == L'\\' ? folder : folder + L"\\";
    for (const std::wstring& name : folders)
        chooser.Folders.push_back({base + name, open + 1, false});

    // Drawing is off while the rows are replaced, to avoid flicker; the list must be invalidated
    // after it is turned on again to show the new rows.
    SendMessageW(chooser.Directories, WM_SETREDRAW, FALSE, 0);
    SendMessageW(chooser.Directories, LB_RESETCONTENT, 0, 0);
    for (const Folder& entry : chooser.Folders) {
        // The root is shown whole, because nothing follows its last backslash.
        std::wstring name =
            entry.Level == 0 ? entry.Path : entry.Path.substr(entry.Path.find_last_of(L'\\') + 1);
        SendMessageW(chooser.Directories, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessageW(chooser.Directories, LB_SETCURSEL, open, 0);
    SendMessageW(chooser.Directories, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(chooser.Directories, nullptr, TRUE);

    SendMessageW(chooser.Files, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& name : files)
        SendMessageW(chooser.Files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));

    // A root without a drive letter entry, such as a network share, matches nothing and leaves the
    // box's selection alone. Setting the selection by message sends no CBN_SELENDOK, so this does
    // not call back into Open.
    for (std::size_t i = 0; i < chooser.DriveRoots.size(); ++i)
        if (Compare(chooser.DriveRoots[i], root) == 0)
            SendMessageW(chooser.Drives, CB_SETCURSEL, i, 0);
    return true;
}

// Must run before the first Open, which looks the current root up in DriveRoots.
void FillDrives(Chooser& chooser) {
    DWORD length = GetLogicalDriveStringsW(0, nullptr);
    std::wstring all(length, L'\0');
    GetLogicalDriveStringsW(length, all.data());
    // The buffer holds strings one after another, each with its own terminator, and an empty
    // string marks the end.
    for (const wchar_t* at = all.c_str(); *at; at += wcslen(at) + 1) {
        std::wstring root = at;
        // Letters only: asking each drive for its label could spin a removable one up.
        std::wstring shown = root.substr(0, 2);
        CharLowerBuffW(shown.data(), static_cast<DWORD>(shown.size()));
        chooser.DriveRoots.push_back(root);
        SendMessageW(chooser.Drives, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
}

// A small folder drawn with GDI, open (with its flap turned down) or closed.
void DrawFolder(HDC dc, int x, int y, int size, bool open) {
    HBRUSH fill = CreateSolidBrush(open ? RGB(255, 230, 120) : RGB(240, 200, 80));
    HPEN edge = CreatePen(PS_SOLID, 1, RGB(128, 96, 0));
    HGDIOBJ oldBrush = SelectObject(dc, fill), oldPen = SelectObject(dc, edge);
    // With size 14 the tab is 4 wide and starts 2 below the top, the body starts at 3, and the
    // flap of an open folder at 7.
    int tab = size / 3;
    POINT shape[] = {{x, y + size / 5},
                     {x + tab, y + size / 5},
                     {x + tab + size / 8, y + size / 5 + size / 8},
                     {x + size - 1, y + size / 5 + size / 8},
                     {x + size - 1, y + size - 2},
                     {x, y + size - 2}};
    Polygon(dc, shape, 6);
    if (open) {
        POINT flap[] = {{x + size / 6, y + size / 2},
                        {x + size, y + size / 2},
                        {x + size - 1 - size / 6, y + size - 2},
                        {x, y + size - 2}};
        Polygon(dc, flap, 4);
    }
    // GDI objects must not be deleted while selected into a device context, so the old ones go
    // back first.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(fill);
    DeleteObject(edge);
}

void DrawDirectory(Chooser& chooser, const DRAWITEMSTRUCT& item) {
    // A list box without items sends the id -1 to have its focus drawn.
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= chooser.Folders.size()) return;
    const Folder& entry = chooser.Folders[item.itemID];
    bool selected = item.itemState & ODS_SELECTED;
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    FillRect(dc, &area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Each level moves the row 10 logical pixels to the right: level 0 starts at 4, level 2 at 24.
    int indent = Scale(4 + 10 * entry.Level, chooser.Dpi);
    int size = Scale(14, chooser.Dpi);
    int height = area.bottom - area.top;
    DrawFolder(dc, area.left + indent, area.top + (height - size) / 2, size, entry.Open);
    wchar_t text[MAX_PATH * 2] = {};
    SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT label = area;
    label.left += indent + size + Scale(4, chooser.Dpi);
    // DT_NOPREFIX keeps an ampersand in a folder name visible instead of underlining the next
    // letter.
    DrawTextW(dc, text, -1, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &area);
}

// Messages can arrive before WM_NCCREATE has stored the pointer, hence the null checks on chooser.
LRESULT CALLBACK ChooserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* chooser = reinterpret_cast<Chooser*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_NCCREATE: {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            break;
        }
        // IsDialogMessageW asks this to learn which button Enter presses. The window is not of the
        // system's dialog class, so it has to answer for itself.
        case DM_GETDEFID: return MAKELRESULT(IDOK, DC_HASDEFID);
        // A list box with fixed owner-drawn rows asks for the height while it is being created, so
        // Dpi must be set before the children exist.
        case WM_MEASUREITEM:
            if (chooser)
                reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = Scale(16, chooser->Dpi);
            return TRUE;
        case WM_DRAWITEM:
            if (chooser && wParam == kDirectories)
                DrawDirectory(*chooser, *reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_COMMAND:
            if (!chooser) break;
            switch (LOWORD(wParam)) {
                case IDOK:
                    chooser->Confirmed = true;
                    chooser->Done = true;
                    return 0;
                case IDCANCEL: chooser->Done = true; return 0;
                case kDirectories:
                    if (HIWORD(wParam) == LBN_DBLCLK) {
                        LRESULT at = SendMessageW(chooser->Directories, LB_GETCURSEL, 0, 0);
                        // LB_GETCURSEL returns -1 without a selection. The path is passed as a
                        // copy because Open clears Folders.
                        if (at >= 0 && static_cast<std::size_t>(at) < chooser->Folders.size())
                            Open(*chooser, std::wstring(chooser->Folders[at].Path));
                    }
                    return 0;
                case kDrives:
                    // Waits for the choice to be made, so moving through the dropped-down list
                    // does not access drives.
                    if (HIWORD(wParam) == CBN_SELENDOK) {
                        LRESULT at = SendMessageW(chooser->Drives, CB_GETCURSEL, 0, 0);
                        // When Open fails, the box already shows the new drive while Directory
                        // still names the old folder; opening that again selects its drive.
                        if (at >= 0 && static_cast<std::size_t>(at) < chooser->DriveRoots.size() &&
                            !Open(*chooser, std::wstring(chooser->DriveRoots[at])))
                            Open(*chooser, std::wstring(chooser->Directory));  // back, drive too
                    }
                    return 0;
                default: break;
            }
            break;
        case WM_CLOSE:
            // Returning without the default handling keeps the window alive, so that
            // RunDirectoryChooser can enable the owner before destroying it.
            if (chooser) chooser->Done = true;
            return 0;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Takes logical coordinates and scales them here. Window, Dpi and Font must be set first. Creation
// order is also the tab order, and a label's mnemonic moves to the control after it, so a label
// has to be created just before its control.
HWND Child(Chooser& chooser, const wchar_t* windowClass, const wchar_t* text, DWORD style,
           DWORD exStyle, int id, int x, int y, int width, int height) {
    UINT dpi = chooser.Dpi;
    HWND child = CreateWindowExW(
        exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, Scale(x, dpi), Scale(y, dpi),
        Scale(width, dpi), Scale(height, dpi), chooser.Window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(chooser.Font), FALSE);
    MakeAccessible(child);
    return child;
}

// A reader names a list by the caption shown above it.
void NameByLabel(HWND control, HWND label) {
    int length = GetWindowTextLengthW(label);
    std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(GetWindowTextW(label, caption.data(), length + 1)));
    SetAccessibleText(control, WithoutMnemonic(caption), {});
}

}  // namespace

bool RunDirectoryChooser(HWND owner, const TFont& font, std::string& directory) {
    // Comes first because it can throw: at this point no window exists and the owner is still
    // enabled.
    std::wstring start = StartFolder(directory);

    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = ChooserProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        // Windows expects a system colour used as a class brush to have 1 added.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kChooserClass;
        RegisterClassExW(&windowClass);
        registered = true;
    }

    Chooser chooser;
    chooser.Dpi = owner ? DpiOf(owner) : PrimaryDpi();
    chooser.Font = FontFor(font.Name.empty() ? TFont{"MS Sans Serif", 8} : font, chooser.Dpi);
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    // The constants give the client area, so the frame is added around it to get the outer size.
    RECT frame{0, 0, Scale(kClientWidth, chooser.Dpi), Scale(kClientHeight, chooser.Dpi)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Half the spare room goes on each side: a window 400 wide in a work area from 0 to 1920
    // starts at 760. The last argument is what ChooserProc receives in WM_NCCREATE.
    chooser.Window = CreateWindowExW(exStyle, kChooserClass, L"Select Directory", style,
                                     work.left + (work.right - work.left - width) / 2,
                                     work.top + (work.bottom - work.top - height) / 2, width,
                                     height, owner, nullptr, GetModuleHandleW(nullptr), &chooser);

    MakeAccessible(chooser.Window, ROLE_SYSTEM_DIALOG);

    Child(chooser, L"STATIC", L"Directory &Name:", 0, 0, -1, 8, 8, 200, 13);
    chooser.PathText =
        Child(chooser, L"STATIC", L"", SS_PATHELLIPSIS | SS_NOPREFIX, 0, kPath, 8, 24, 344, 13);
    HWND directoriesLabel = Child(chooser, L"STATIC", L"&Directories:", 0, 0, -1, 8, 44, 160, 13);
    chooser.Directories = Child(chooser, L"LISTBOX", L"",
                                WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                    LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                                WS_EX_CLIENTEDGE, kDirectories, 8, 60, 168, 122);
    HWND filesLabel = Child(chooser, L"STATIC", L"&Files: (*.*)", 0, 0, -1, 184, 44, 160, 13);
    // Disabled and without LBS_NOTIFY, as the files are there only to be seen.
    chooser.Files = Child(chooser, L"LISTBOX", L"",
                          WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | WS_DISABLED,
                          WS_EX_CLIENTEDGE, kFiles, 184, 60, 168, 122);
    HWND drivesLabel = Child(chooser, L"STATIC", L"D&rives:", 0, 0, -1, 8, 190, 160, 13);
    // For a drop-down box the height of 200 includes the opened list, not just the closed field.
    chooser.Drives = Child(chooser, L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
                           kDrives, 8, 206, 168, 200);
    NameByLabel(chooser.Directories, directoriesLabel);
    NameByLabel(chooser.Files, filesLabel);
    NameByLabel(chooser.Drives, drivesLabel);
    Child(chooser, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK, 196, 204, 75, 25);
    Child(chooser, L"BUTTON", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, IDCANCEL, 277, 204, 75, 25);
    FillDrives(chooser);
    Open(chooser, start);

    // Disabling the owner is what makes the chooser modal; the loop below still serves the
    // thread's other windows, so they go on painting.
    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(chooser.Window, SW_SHOW);
    SetFocus(chooser.Directories);
    MSG message;
    while (!chooser.Done) {
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // Zero means WM_QUIT, which this loop has now consumed. It is posted again so that the
        // outer loop ends as well, and the chooser returns false.
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        // Handles Tab, Enter, Escape and the mnemonics, and has already dispatched the message
        // when it returns true.
        if (IsDialogMessageW(chooser.Window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The owner takes the activation back before the chooser goes, so no other program gets it.
    if (owner) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
    DestroyWindow(chooser.Window);
    if (!chooser.Confirmed) return false;
    // Written only on confirmation, so after a cancel the caller's string is unchanged.
    directory = Utf8(chooser.Directory);
    return true;
}

}  // namespace vorsilan::win32
