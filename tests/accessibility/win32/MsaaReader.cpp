// What a screen reader hears of vorsilan.exe over MSAA, read as a reader does: from a process of
// its own, by AccessibleObjectFromWindow on each of the program's windows. It runs the program
// twice against the registry store: with a folder that holds no Core.ini (the group and OK are
// unavailable), then with one that does and "60 FPS" chosen, where it also opens the directory
// chooser and keeps one of its objects past the chooser's end.
//   vorsilan_msaa_reader PATH\vorsilan.exe
// Nothing waits a fixed time: every wait polls for what it needs, with a deadline.
#include <windows.h>
// After windows.h, which they need.
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/TempFolder.h"
#include "support/WineName.h"

namespace {

// Starts the program as a separate process, reads its windows into Rows and compares them with
// expected ones, then acts on the running dialog and checks what it shows, announces and writes.
// Each check declares its Store before its Program, so the destructors end the program first and
// put the registry back after it. Fail only prints and sets a flag, so later checks still run, and
// wmain turns the flag into the exit code. The checks share one registry key and must run one
// after another.
constexpr DWORD kTimeoutMs = 15000;  // for anything to show up; it normally takes milliseconds

bool failed = false;

// Returns nothing, so that a void check can leave with "return Fail(...)". Nothing resets the flag
// afterwards.
void Fail(const std::wstring& message) {
    std::wprintf(L"FAIL: %ls\n", message.c_str());
    failed = true;
}

// Each byte becomes one wide character, which is right for ASCII only. Core.ini's bytes also go
// through here, but just for the text of a failure message.
std::wstring Wide(const std::string& text) {
    return {text.begin(), text.end()};  // the temporary folder's path is ASCII
}

// One object as a reader announces it. Focus is left out: without a window manager it depends
// on the display more than on the program.
struct Row {
    std::wstring Role, Name, States, Value, Description;

    // All five fields count. An expected row that leaves out its last fields demands that they be
    // empty, so a state or description that should not be there fails the comparison too.
    bool operator==(const Row&) const = default;
    // Empty fields are left out, the name excepted: an unavailable OK button reads "push button
    // 'OK' (unavailable)", and a pane without a name reads "pane ''".
    std::wstring Text() const {
        std::wstring text = Role + L" '" + Name + L"'";
        if (!States.empty()) text += L" (" + States + L")";
        if (!Value.empty()) text += L" value '" + Value + L"'";
        if (!Description.empty()) text += L" description '" + Description + L"'";
        return text;
    }
};

// A role outside the list comes out as its number, so that a failed comparison still shows what
// was heard.
std::wstring RoleName(LONG role) {
    switch (role) {
        case ROLE_SYSTEM_WINDOW: return L"window";
        case ROLE_SYSTEM_CLIENT: return L"client";
        case ROLE_SYSTEM_DIALOG: return L"dialog";
        case ROLE_SYSTEM_PANE: return L"pane";
        case ROLE_SYSTEM_GROUPING: return L"grouping";
        case ROLE_SYSTEM_RADIOBUTTON: return L"radio button";
        case ROLE_SYSTEM_CHECKBUTTON: return L"check box";
        case ROLE_SYSTEM_PUSHBUTTON: return L"push button";
        case ROLE_SYSTEM_STATICTEXT: return L"text";
        case ROLE_SYSTEM_TEXT: return L"editable text";
        case ROLE_SYSTEM_LIST: return L"list";
        case ROLE_SYSTEM_COMBOBOX: return L"combo box";
        default: return L"role " + std::to_wstring(role);
    }
}

// The order of the table, not of the bits, decides the order of the words: an unavailable, checked
// button gives "unavailable, checked", and expected rows must be written that way. States that are
// not in the table, the focus among them, are dropped.
std::wstring StateNames(LONG states) {
    const std::pair<LONG, const wchar_t*> shown[] = {
        {STATE_SYSTEM_UNAVAILABLE, L"unavailable"}, {STATE_SYSTEM_CHECKED, L"checked"},
        {STATE_SYSTEM_DEFAULT, L"default"},         {STATE_SYSTEM_READONLY, L"read-only"},
        {STATE_SYSTEM_INVISIBLE, L"invisible"},
    };
    std::wstring names;
    for (auto [state, name] : shown)
        if (states & state) names += (names.empty() ? L"" : L", ") + std::wstring(name);
    return names;
}

// CHILDID_SELF asks for the object itself rather than one of its children. The variant holds a
// plain number, so nobody has to clear it.
VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    V_VT(&self) = VT_I4;
    V_I4(&self) = CHILDID_SELF;
    return self;
}

// Takes over the string and frees it whatever the result was; SysFreeString accepts null. A call
// can also succeed with no string (S_FALSE), which counts as empty text.
std::wstring Text(HRESULT result, BSTR text) {
    std::wstring value = SUCCEEDED(result) && text ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    return value;
}

// A reference to an accessible object, released when it goes.
struct Object {
    IAccessible* Pointer = nullptr;
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    // The source is left null, so that only one of the two objects releases the reference. Copying
    // is deleted because a copy would release it a second time.
    Object(Object&& other) noexcept : Pointer(std::exchange(other.Pointer, nullptr)) {}
    ~Object() {
        if (Pointer) Pointer->Release();
    }
};

// The OBJID constants are negative numbers, while the call takes a DWORD, hence the cast. On
// failure Pointer is null, and callers test it before use.
Object ObjectOf(HWND window, LONG id) {
    Object object;
    HRESULT result =
        AccessibleObjectFromWindow(window, static_cast<DWORD>(id), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object.Pointer));
    if (FAILED(result)) object.Pointer = nullptr;
    return object;
}

// A property that cannot be read leaves its field empty instead of stopping the read, so the fault
// shows up later as a row that differs. The caller keeps its reference to the object.
Row Read(IAccessible* object) {
    Row row;
    VARIANT self = Self(), value;
    BSTR text = nullptr;
    VariantInit(&value);
    // A role may also be given as a string; anything but a number leaves the field empty.
    if (SUCCEEDED(object->get_accRole(self, &value)) && V_VT(&value) == VT_I4)
        row.Role = RoleName(V_I4(&value));
    // The variant is used again for the state, so whatever the first call put in it has to be
    // freed here.
    VariantClear(&value);
    if (SUCCEEDED(object->get_accState(self, &value)) && V_VT(&value) == VT_I4)
        row.States = StateNames(V_I4(&value));
    VariantClear(&value);
    HRESULT result = object->get_accName(self, &text);
    row.Name = Text(result, text);
    // Text has already freed the string. Without the reset, a next call that failed without
    // touching the pointer would have it freed twice.
    text = nullptr;
    result = object->get_accValue(self, &text);
    row.Value = Text(result, text);
    text = nullptr;
    result = object->get_accDescription(self, &text);
    row.Description = Text(result, text);
    return row;
}

BOOL CALLBACK Collect(HWND child, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    // TRUE keeps the enumeration going; FALSE would end it after the first window.
    return TRUE;
}

// The window itself and its client area, then every window inside it in the system's order.
std::vector<Row> ReadTree(HWND top) {
    std::vector<Row> rows;
    std::vector<HWND> windows{top};
    EnumChildWindows(top, Collect, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        for (LONG id : {OBJID_WINDOW, OBJID_CLIENT}) {
            // Only the top window is read twice, as window and as client. A dialog with 11 windows
            // inside it thus gives 13 rows, the number DialogRows lists.
            if (id == OBJID_WINDOW && window != top) continue;
            Object object = ObjectOf(window, id);
            if (object.Pointer)
                rows.push_back(Read(object.Pointer));
            else
                rows.push_back({L"no object for window " +
                                std::to_wstring(reinterpret_cast<UINT_PTR>(window))});
        }
    }
    return rows;
}

// Rows are matched by position alone. One row too many in the middle therefore makes the rows
// after it differ as well, and the first FAIL line is the one to look at.
void Compare(const wchar_t* what, const std::vector<Row>& read, const std::vector<Row>& expected) {
    bool same = read.size() == expected.size();
    std::wprintf(L"== %ls\n", what);
    // Runs to the end of the longer list: with 3 rows read and 2 expected, row 3 fails with
    // "(nothing)" as expected.
    for (std::size_t i = 0; i < std::max(read.size(), expected.size()); ++i) {
        std::wstring heard = i < read.size() ? read[i].Text() : L"(nothing)";
        if (i < expected.size() && i < read.size() && read[i] == expected[i]) {
            std::wprintf(L"   %ls\n", heard.c_str());
            continue;
        }
        same = false;
        std::wprintf(L"FAIL row %zu: heard %ls\n          expected %ls\n", i + 1, heard.c_str(),
                     i < expected.size() ? expected[i].Text().c_str() : L"(nothing)");
    }
    if (!same) Fail(std::wstring(what) + L" reads differently");
}

// The registry store the program reads, set for one run and put back afterwards: the 32-bit view,
// which both builds read.
class Store {
public:
    Store() {
        // The old values are read through a key opened for reading, before the key is created. If
        // there is no key yet, both saved values stay empty and the destructor deletes whatever
        // the run stored under those names.
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ | KEY_WOW64_32KEY, &key_) ==
            ERROR_SUCCESS) {
            for (auto& [name, value] : saved_) value = Get(name);
            RegCloseKey(key_);
        }
        // created_ receives whether the key was made now or was there already, which the
        // destructor needs to know.
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                        nullptr, &key_, &created_);
    }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    // A value that existed is written back and one that did not is deleted. The key itself goes
    // only if this Store created it.
    ~Store() {
        for (auto& [name, value] : saved_)
            if (value)
                Set(name, *value);
            else
                RegDeleteValueW(key_, name);
        RegCloseKey(key_);
        if (created_ == REG_CREATED_NEW_KEY)
            RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kKey, KEY_WOW64_32KEY, 0);
    }
    // The value as the program left it, or "" when there is none.
    std::wstring Value(const wchar_t* name) { return Get(name).value_or(L""); }
    // The size is in bytes and includes the terminating null: "0" is stored as (1 + 1) * 2 = 4
    // bytes.
    void Set(const wchar_t* name, const std::wstring& value) {
        RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }

private:
    static constexpr const wchar_t* kKey = L"Software\\Harvask";
    std::optional<std::wstring> Get(const wchar_t* name) {
        wchar_t value[1024] = {};
        DWORD size = sizeof value;
        if (RegGetValueW(key_, nullptr, name, RRF_RT_REG_SZ, nullptr, value, &size) !=
            ERROR_SUCCESS)
            return std::nullopt;
        // RegGetValueW sees to it that a string it returns ends in a null, so the text can be
        // taken up to there.
        return std::wstring(value);
    }
    HKEY key_ = nullptr;
    DWORD created_ = 0;
    // Only these two values are saved and put back. A check that sets another name must add it
    // here, or the value stays behind in a key that existed before.
    std::pair<const wchar_t*, std::optional<std::wstring>> saved_[2] = {{L"Path", {}},
                                                                        {L"Type", {}}};
};

// One run of the program.
class Program {
public:
    explicit Program(const std::wstring& path) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // The quotes keep a path with spaces together as one argument. The command line has to be
        // a writable buffer, since CreateProcessW may change it, which is why data() is passed and
        // not c_str().
        std::wstring command = L"\"" + path + L"\"";
        if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &process_)) {
            Fail(L"cannot start " + path);
            return;
        }
        CloseHandle(process_.hThread);
        // Returns once the program waits for input or the time is up. That does not promise a
        // shown window, so Window polls for it.
        WaitForInputIdle(process_.hProcess, kTimeoutMs);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    // A check may return early with the program still open, so a running one is ended here.
    // TerminateProcess only starts the ending; the wait after it makes sure the process is gone
    // before the Store is put back.
    ~Program() {
        if (!process_.hProcess) return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, kTimeoutMs);
        }
        CloseHandle(process_.hProcess);
    }

    // Also false when the program could not be started, which makes WaitFor give up after its
    // first test.
    bool Running() const {
        return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
    }

    // Polls until done() holds; false when the deadline passes or the program ends first.
    bool WaitFor(const std::function<bool()>& done) const {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to
        // 0x00000010 it is 0x20, or 32 ms.
        DWORD start = GetTickCount();
        while (!done()) {
            // done() is tested first, so a condition that already holds counts even if the program
            // has ended.
            if (!Running() || GetTickCount() - start > kTimeoutMs) return false;
            WaitForSingleObject(process_.hProcess, 20);  // wakes at once if the program ends
        }
        return true;
    }

    // The program's shown top-level window of windowClass (and caption, when given), once there
    // is one.
    HWND Window(const wchar_t* windowClass, const wchar_t* caption = nullptr) const {
        HWND found = nullptr;
        WaitFor([&] {
            // The class name may also be in use by another running copy of the program, so windows
            // of other processes are passed over, and hidden ones too. A null caption matches any
            // caption.
            for (HWND at = FindWindowExW(nullptr, nullptr, windowClass, caption); at && !found;
                 at = FindWindowExW(nullptr, at, windowClass, caption)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(at, &owner);
                if (owner == process_.dwProcessId && IsWindowVisible(at)) found = at;
            }
            return found != nullptr;
        });
        if (!found) Fail(std::wstring(L"no window of class ") + windowClass + L" came up");
        return found;
    }

    // Waits without asking the program to end: the caller must have closed the dialog or pressed
    // OK before.
    bool Ends() const {
        return WaitForSingleObject(process_.hProcess, kTimeoutMs) == WAIT_OBJECT_0;
    }

private:
    PROCESS_INFORMATION process_{};
};

// The child window a reader hears as name, or null.
HWND ChildNamed(HWND top, const std::wstring& name) {
    for (HWND at = GetWindow(top, GW_CHILD); at; at = GetWindow(at, GW_HWNDNEXT)) {
        Object object = ObjectOf(at, OBJID_CLIENT);
        if (object.Pointer && Read(object.Pointer).Name == name) return at;
        if (HWND inner = ChildNamed(at, name)) return inner;
    }
    return nullptr;
}

// The dialog as a reader meets it, before the folder's own rows.
std::vector<Row> DialogRows(const std::wstring& folder, bool usable, bool sixty) {
    // An unusable folder disables the frame rate group, both its buttons and OK, so the four rows
    // share this state.
    std::wstring off = usable ? L"" : L"unavailable";
    // Joins states as StateNames does: "unavailable" and "checked" give "unavailable, checked",
    // and an empty first part gives "checked" alone.
    auto with = [](std::wstring a, const wchar_t* b) { return a.empty() ? b : a + L", " + b; };
    return {
        {L"window", L"Vorsilan"},
        {L"client", L"Vorsilan"},
        {L"pane", L""},
        {L"grouping", L"Frame rate", off},
        {L"radio button", L"36 FPS", sixty ? off : with(off, L"checked")},
        {L"radio button", L"60 FPS", sixty ? with(off, L"checked") : off},
        {L"text", L"GPL folder"},
        {L"editable text", L"GPL folder", L"", folder},
        {L"push button", L"Choose the GPL folder", L"", L"", L"Opens the directory chooser"},
        {L"pane", L""},
        {L"pane", L""},
        {L"push button", L"OK", off},
        {L"push button", L"Cancel"},
    };
}

void CheckUnusableFolder(const std::wstring& exe, const std::wstring& folder) {
    Store store;
    // The values must be in place before the program starts. Type 0 has 36 FPS checked, which the
    // false for sixty in DialogRows stands for.
    store.Set(L"Path", folder);
    store.Set(L"Type", L"0");
    Program program(exe);
    HWND dialog = program.Window(L"VorsilanForm");
    if (!dialog) return;
    Compare(L"the dialog, on a folder without Core.ini", ReadTree(dialog),
            DialogRows(folder, false, false));
    // Posted, so that this process does not sit inside the call while the dialog closes; Ends does
    // the waiting, with a deadline.
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    if (!program.Ends()) Fail(L"the dialog did not close");
}

void CheckDialogAndChooser(const std::wstring& exe, const std::wstring& folder) {
    Store store;
    store.Set(L"Path", folder);
    store.Set(L"Type", L"1");
    Program program(exe);
    HWND dialog = program.Window(L"VorsilanForm");
    if (!dialog) return;
    Compare(L"the dialog, on a folder with Core.ini and 60 FPS chosen", ReadTree(dialog),
            DialogRows(folder, true, true));

    // The button, found by the name a reader hears, pressed with the mouse.
    HWND choose = ChildNamed(dialog, L"Choose the GPL folder");
    if (!choose) return Fail(L"no window is heard as 'Choose the GPL folder'");
    RECT area;
    GetClientRect(choose, &area);
    // Client coordinates start at 0, so half of right and bottom is the middle: a button of 30 by
    // 20 is pressed at (15, 10).
    LPARAM middle = MAKELPARAM(area.right / 2, area.bottom / 2);
    // Posting returns at once, whatever the click starts. The reader can then go on and look for
    // the chooser while the program is showing it.
    PostMessageW(choose, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageW(choose, WM_LBUTTONUP, 0, middle);
    // The chooser is a form of the program's like the dialog, known by its caption.
    HWND chooser = program.Window(L"VorsilanForm", L"Select Directory");
    if (!chooser) return;
    // The open folder is heard twice, as a text and as the folder list's description. The drive
    // box gives the drive letter in lower case: setting bit 0x20 turns 'C' (0x43) into 'c' (0x63),
    // so "c:" is expected.
    Compare(L"the directory chooser", ReadTree(chooser),
            {
                {L"window", L"Select Directory"},
                {L"dialog", L"Select Directory"},
                {L"text", L"Directory Name:"},
                {L"text", folder},
                {L"text", L"Directories:"},
                {L"list", L"Directories:", L"", L"", folder},
                {L"text", L"Files: (*.*)"},
                {L"list", L"Files: (*.*)", L"unavailable"},
                {L"text", L"Drives:"},
                {L"combo box", L"Drives:", L"", std::wstring(1, folder[0] | 0x20) + L":"},
                {L"push button", L"OK", L"default"},
                {L"push button", L"Cancel"},
            });

    // A reader may hold an object past its window's end: it then hears an error, and the
    // program goes on.
    Object kept = ObjectOf(ChildNamed(chooser, L"Directories:"), OBJID_CLIENT);
    PostMessageW(chooser, WM_CLOSE, 0, 0);
    // WaitFor also gives up when the program ends, so a program that went down with its chooser is
    // reported here.
    if (!program.WaitFor([&] { return !IsWindow(chooser); }))
        return Fail(L"the chooser did not close");
    if (!kept.Pointer) return Fail(L"no object for the chooser's folder list");
    BSTR name = nullptr;
    HRESULT result = kept.Pointer->get_accName(Self(), &name);
    SysFreeString(name);
    // Success is the fault here: the window is gone, so the call has to return an error.
    if (SUCCEEDED(result)) Fail(L"the folder list's object still answers after the chooser");
    std::wprintf(L"== the folder list's object after the chooser: error 0x%08lx\n",
                 static_cast<unsigned long>(result));
    // A new object of the dialog, read after the failed call, shows that the program is still
    // running and answering.
    Object form = ObjectOf(dialog, OBJID_CLIENT);
    if (!form.Pointer || Read(form.Pointer).Name != L"Vorsilan")
        Fail(L"the dialog no longer answers after the chooser");

    PostMessageW(dialog, WM_CLOSE, 0, 0);
    if (!program.Ends()) Fail(L"the dialog did not close");
}

// The child window of role and name, as a reader hears them, or null.
HWND ChildHeard(HWND top, const std::wstring& role, const std::wstring& name) {
    // The role is needed besides the name, because a label and its control share one: "GPL folder"
    // is heard for both a text and an editable text. Like ChildNamed, it takes the first match,
    // depth first.
    for (HWND at = GetWindow(top, GW_CHILD); at; at = GetWindow(at, GW_HWNDNEXT)) {
        Object object = ObjectOf(at, OBJID_CLIENT);
        if (object.Pointer) {
            Row row = Read(object.Pointer);
            if (row.Role == role && row.Name == name) return at;
        }
        if (HWND inner = ChildHeard(at, role, name)) return inner;
    }
    return nullptr;
}

std::wstring WindowText(HWND window) {
    wchar_t text[1024] = {};
    // Sent as a message because GetWindowTextW does not fetch a control's text from another
    // process. The size counts characters with the null, so at most 1023 are read.
    SendMessageW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    return text;
}

// What one reader or another program does to the running dialog, from outside.
struct Outside {
    const Program& program;
    HWND dialog;
    // Once false it stays false. An action may still run its remaining steps after a failed one;
    // the caller looks at this when the action is over.
    bool ok = true;

    HWND Find(HWND top, const wchar_t* role, const wchar_t* name) {
        HWND found = nullptr;
        // Polls, since the windows of a form that has just come up may not answer yet. The lambda
        // leaves the last search result in found.
        program.WaitFor([&] { return (found = ChildHeard(top, role, name)) != nullptr; });
        if (!found) {
            Fail(std::wstring(L"no ") + role + L" '" + name + L"' is heard");
            ok = false;
        }
        return found;
    }
    // The reader's default action, which the program takes once the call has returned.
    void Default(HWND window, const wchar_t* expected) {
        Object object = ObjectOf(window, OBJID_CLIENT);
        // Prints nothing itself; the caller reports that the action did not go through.
        if (!object.Pointer) return void(ok = false);
        BSTR name = nullptr;
        HRESULT result = object.Pointer->get_accDefaultAction(Self(), &name);
        std::wstring heard = Text(result, name);
        // A wrong name for the action is reported, but the action is carried out all the same.
        if (heard != expected) {
            Fail(L"the default action is heard as '" + heard + L"', not " + expected);
            ok = false;
        }
        result = object.Pointer->accDoDefaultAction(Self());
        if (FAILED(result)) {
            Fail(L"accDoDefaultAction failed: " + std::to_wstring(result));
            ok = false;
        }
    }
    void Select(HWND window, LONG item) {
        Object object = ObjectOf(window, OBJID_CLIENT);
        VARIANT child = Self();
        // Child ids count from 1, as 0 is the object itself: item 1, the second row, is child 2.
        V_I4(&child) = item + 1;
        if (!object.Pointer || FAILED(object.Pointer->accSelect(SELFLAG_TAKESELECTION, child))) {
            Fail(L"accSelect failed");
            ok = false;
        }
    }
    // A message another program sends, with the notification the control's owner expects.
    static void Notify(HWND window, WORD code) {
        // A control whose selection is set by a message does not notify its parent, so the sender
        // has to. The parent gets the control's id in the low word, the code in the high word and
        // the window in lParam.
        SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code),
                     reinterpret_cast<LPARAM>(window));
    }
    // The root the chooser opens for the second drive of its drive box, as a reader hears it.
    static std::wstring SecondDriveRoot(HWND drives) {
        // The item's text has to fit in three characters and a null. Only its first letter is
        // used: "d:" gives "D:\". There must be a second drive in the box for this to name one.
        wchar_t root[4] = {};
        SendMessageW(drives, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(root));
        return std::wstring(1, std::towupper(root[0])) + L":\\";
    }
    bool Until(const std::function<bool()>& done, const wchar_t* what) {
        if (program.WaitFor(done)) return true;
        Fail(std::wstring(L"timed out waiting for ") + what);
        // Sets the flag and returns false in one step, so callers can test the result directly.
        return ok = false;
    }
    // The press only starts the opening, so the chooser's window is waited for. Its caption tells
    // it from the dialog, which has the same window class.
    HWND Chooser() {
        HWND choose = Find(dialog, L"push button", L"Choose the GPL folder");
        if (!choose) return nullptr;
        Default(choose, L"Press");
        return program.Window(L"VorsilanForm", L"Select Directory");
    }
};

// One action from outside, and what the dialog holds, shows and writes after it.
struct ExternalRow {
    const wchar_t* name;
    // The Type stored before the program starts, and so the button checked at first: "0" for 36
    // FPS, "1" for 60 FPS.
    const wchar_t* storedType;
    // Acts on the dialog; returns what the edit should hold afterwards (empty: the host).
    std::function<std::wstring(Outside&)> act;
    bool sixty;        // "60 FPS" checked afterwards, as the screen and the reader have it
    const char* rate;  // what OK then writes for both send keys; null: OK is unavailable
};

// Asks the button's own window, which is what the screen shows. What a reader hears is compared
// with it separately, as the two could come apart.
bool RadioShown(HWND window) {
    return SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckExternalActions(const std::wstring& exe, const std::wstring& host,
                          const std::wstring& empty, const std::filesystem::path& coreIni) {
    // Written afresh for every row, so that no row starts from what the one before it wrote. It
    // has no server line; the text expected after OK does, so OK has to add that line as well as
    // set the client one.
    const std::string before = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n";
    const ExternalRow rows[] = {
        {L"accDoDefaultAction on 60 FPS", L"0",
         [](Outside& o) {
             o.Default(o.Find(o.dialog, L"radio button", L"60 FPS"), L"Check");
             return std::wstring();
         },
         true, "5"},
        {L"accDoDefaultAction on 36 FPS", L"1",
         [](Outside& o) {
             o.Default(o.Find(o.dialog, L"radio button", L"36 FPS"), L"Check");
             return std::wstring();
         },
         false, "3"},
        {L"BM_SETCHECK on 60 FPS", L"0",
         [](Outside& o) {
             // BM_SETCHECK makes the button send no click notification, so the program has to take
             // up the change from the message itself.
             SendMessageW(o.Find(o.dialog, L"radio button", L"60 FPS"), BM_SETCHECK, BST_CHECKED,
                          0);
             return std::wstring();
         },
         true, "5"},
        {L"BM_CLICK on 60 FPS", L"0",
         [](Outside& o) {
             // Unlike BM_SETCHECK, this acts as a press and release of the mouse, and the parent
             // is notified of a click.
             SendMessageW(o.Find(o.dialog, L"radio button", L"60 FPS"), BM_CLICK, 0, 0);
             return std::wstring();
         },
         true, "5"},
        {L"WM_SETTEXT on the edit, to a folder without Core.ini", L"1",
         [&empty](Outside& o) {
             SendMessageW(o.Find(o.dialog, L"editable text", L"GPL folder"), WM_SETTEXT, 0,
                          reinterpret_cast<LPARAM>(empty.c_str()));
             // This is the path of the folder without Core.ini, not an empty string, so the edit
             // is expected to hold it.
             return empty;
         },
         true, nullptr},
        {L"accSelect of the chooser's second drive", L"1",
         [](Outside& o) {
             HWND chooser = o.Chooser();
             if (!chooser) return std::wstring();
             HWND drives = o.Find(chooser, L"combo box", L"Drives:");
             HWND folders = o.Find(chooser, L"list", L"Directories:");
             if (!drives || !folders) return std::wstring();
             // Read before the selection, so that the text waited for is known in advance.
             std::wstring opened = Outside::SecondDriveRoot(drives);
             o.Select(drives, 1);
             o.Until([&] { return ChildHeard(chooser, L"text", opened) != nullptr; },
                     L"the drive's root to open");
             // Opening the root must leave the box on the drive that was selected.
             if (SendMessageW(drives, CB_GETCURSEL, 0, 0) != 1) Fail(L"the drive box moved");
             o.Default(o.Find(chooser, L"push button", L"OK"), L"Press");
             return opened;
         },
         true, nullptr},
        {L"CB_SETCURSEL and CBN_SELCHANGE on the chooser's drive box", L"1",
         [](Outside& o) {
             HWND chooser = o.Chooser();
             if (!chooser) return std::wstring();
             HWND drives = o.Find(chooser, L"combo box", L"Drives:");
             if (!drives) return std::wstring();
             std::wstring opened = Outside::SecondDriveRoot(drives);
             SendMessageW(drives, CB_SETCURSEL, 1, 0);
             // CB_SETCURSEL alone sends no CBN_SELCHANGE; here the other program sends both, as
             // the control would when a user chooses.
             Outside::Notify(drives, CBN_SELCHANGE);
             o.Until([&] { return ChildHeard(chooser, L"text", opened) != nullptr; },
                     L"the drive's root to open");
             SendMessageW(o.Find(chooser, L"push button", L"OK"), BM_CLICK, 0, 0);
             return opened;
         },
         true, nullptr},
        {L"LB_SETCURSEL and LBN_SELCHANGE, then accSelect, on the chooser's folder list", L"0",
         [](Outside& o) {
             HWND chooser = o.Chooser();
             if (!chooser) return std::wstring();
             HWND folders = o.Find(chooser, L"list", L"Directories:");
             if (!folders) return std::wstring();
             // A selection opens nothing: the open folder stays, and OK gives it.
             SendMessageW(folders, LB_SETCURSEL, 0, 0);
             Outside::Notify(folders, LBN_SELCHANGE);
             o.Select(folders, 1);
             // Polled, so that it does not matter whether the row is selected during the accSelect
             // call or after it.
             o.Until([&] { return SendMessageW(folders, LB_GETCURSEL, 0, 0) == 1; },
                     L"the selection");
             SendMessageW(o.Find(chooser, L"push button", L"OK"), BM_CLICK, 0, 0);
             // Empty stands for the host folder, which OK must give back, as neither selection
             // opened another one.
             return std::wstring();
         },
         false, "3"},
        // A report that changes nothing opens nothing: the folder list stays, and the drive's
        // root is not opened.
        {L"CB_SETCURSEL and CBN_SELCHANGE to the drive the chooser shows", L"1",
         [](Outside& o) {
             HWND chooser = o.Chooser();
             if (!chooser) return std::wstring();
             HWND drives = o.Find(chooser, L"combo box", L"Drives:");
             HWND folders = o.Find(chooser, L"list", L"Directories:");
             if (!drives || !folders) return std::wstring();
             // The state before the report, to be compared afterwards: row count and selection of
             // the folder list must both stay the same.
             LRESULT shown = SendMessageW(drives, CB_GETCURSEL, 0, 0);
             LRESULT rows = SendMessageW(folders, LB_GETCOUNT, 0, 0);
             LRESULT selected = SendMessageW(folders, LB_GETCURSEL, 0, 0);
             SendMessageW(drives, CB_SETCURSEL, static_cast<WPARAM>(shown), 0);
             Outside::Notify(drives, CBN_SELCHANGE);
             // Read straight after Notify, which returns only when the program has handled the
             // report; this catches what was changed during that handling.
             if (SendMessageW(folders, LB_GETCOUNT, 0, 0) != rows ||
                 SendMessageW(folders, LB_GETCURSEL, 0, 0) != selected)
                 Fail(L"the folder list moved");
             // Posted, so that it comes after anything the report queued.
             PostMessageW(o.Find(chooser, L"push button", L"OK"), BM_CLICK, 0, 0);
             return std::wstring();
         },
         true, "5"},
    };
    for (const ExternalRow& row : rows) {
        std::wprintf(L"== from outside: %ls\n", row.name);
        vorsilan::test::WriteBytes(coreIni, before);
        // Made anew for each row and gone at its end, so every row runs its own process on its own
        // stored values.
        Store store;
        store.Set(L"Path", host);
        store.Set(L"Type", row.storedType);
        Program program(exe);
        HWND dialog = program.Window(L"VorsilanForm", L"Vorsilan");
        if (!dialog) continue;
        Outside outside{program, dialog};
        std::wstring folder = row.act(outside);
        if (!outside.ok) {
            Fail(std::wstring(row.name) + L": the action did not go through");
            continue;
        }
        if (folder.empty()) folder = host;
        HWND edit = outside.Find(dialog, L"editable text", L"GPL folder");
        HWND sixty = outside.Find(dialog, L"radio button", L"60 FPS");
        HWND thirtySix = outside.Find(dialog, L"radio button", L"36 FPS");
        HWND ok = outside.Find(dialog, L"push button", L"OK");
        if (!edit || !sixty || !thirtySix || !ok) continue;
        // What the screen shows, and what the reader hears from the component.
        if (!outside.Until([&] { return WindowText(edit) == folder; }, L"the folder")) continue;
        outside.Until([&] { return RadioShown(sixty) == row.sixty; }, L"60 FPS's check");
        // Exactly one of the two buttons is checked in every row of the table, so 36 FPS must show
        // the opposite of 60 FPS.
        if (RadioShown(thirtySix) == row.sixty)
            Fail(std::wstring(row.name) + L": 36 FPS shows wrong");
        Object heard = ObjectOf(sixty, OBJID_CLIENT);
        if (!heard.Pointer ||
            (Read(heard.Pointer).States.find(L"checked") != std::wstring::npos) != row.sixty)
            Fail(std::wstring(row.name) + L": 60 FPS is heard otherwise than it shows");
        // A null rate marks the rows that end on a folder without Core.ini, where nothing can be
        // written.
        bool usable = row.rate != nullptr;
        if ((IsWindowEnabled(ok) != FALSE) != usable)
            Fail(std::wstring(row.name) + L": OK is " + (usable ? L"unavailable" : L"available"));
        // What OK writes: pressed as another program presses it.
        SendMessageW(ok, BM_CLICK, 0, 0);
        if (!usable) {
            PostMessageW(dialog, WM_CLOSE, 0, 0);
            if (!program.Ends()) Fail(std::wstring(row.name) + L": the dialog did not close");
            if (vorsilan::test::ReadBytes(coreIni) != before)
                Fail(std::wstring(row.name) + L": Core.ini changed");
            continue;
        }
        // The files and the registry are read only after the program has ended, when it can write
        // nothing more.
        if (!program.Ends()) {
            Fail(std::wstring(row.name) + L": OK did not end the program");
            continue;
        }
        std::string rate = row.rate;
        // With rate "5" the client line changes from 3 to 5 and a server line with 5 follows it;
        // with "3" the client line stays and only the server line is new.
        std::string after = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=" + rate +
                            "\r\nnet_mdm_server_send_every=" + rate + "\r\n";
        if (vorsilan::test::ReadBytes(coreIni) != after)
            Fail(std::wstring(row.name) + L": Core.ini reads " +
                 Wide(vorsilan::test::ReadBytes(coreIni)));
        // Read while the Store is still alive, since its destructor puts the earlier values back.
        if (store.Value(L"Type") != (row.sixty ? L"1" : L"0") || store.Value(L"Path") != folder)
            Fail(std::wstring(row.name) + L": stored Type " + store.Value(L"Type") + L", Path " +
                 store.Value(L"Path"));
    }
}

// Another program unchecks the checked "60 FPS" (BM_SETCHECK with BST_UNCHECKED): the group has
// no item then, as the screen and a reader show, and OK, still available, leaves Core.ini as it
// was and stores Type -1.
void CheckUncheckedFromOutside(const std::wstring& exe, const std::wstring& host,
                               const std::filesystem::path& coreIni) {
    std::wprintf(L"== from outside: BM_SETCHECK with BST_UNCHECKED on the checked 60 FPS\n");
    const std::string before = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n";
    vorsilan::test::WriteBytes(coreIni, before);
    Store store;
    store.Set(L"Path", host);
    store.Set(L"Type", L"1");
    Program program(exe);
    HWND dialog = program.Window(L"VorsilanForm", L"Vorsilan");
    if (!dialog) return;
    Outside outside{program, dialog};
    HWND sixty = outside.Find(dialog, L"radio button", L"60 FPS");
    HWND thirtySix = outside.Find(dialog, L"radio button", L"36 FPS");
    HWND ok = outside.Find(dialog, L"push button", L"OK");
    if (!outside.ok) return;
    // SendMessageW returns once the program has handled the message, so the buttons are read at
    // once, without polling.
    SendMessageW(sixty, BM_SETCHECK, BST_UNCHECKED, 0);
    for (HWND radio : {sixty, thirtySix}) {
        if (RadioShown(radio)) Fail(L"a radio button still shows checked");
        Object heard = ObjectOf(radio, OBJID_CLIENT);
        if (!heard.Pointer || Read(heard.Pointer).States.find(L"checked") != std::wstring::npos)
            Fail(L"a radio button is heard as checked");
    }
    if (!IsWindowEnabled(ok)) return Fail(L"OK is unavailable");
    SendMessageW(ok, BM_CLICK, 0, 0);
    if (!program.Ends()) return Fail(L"OK did not end the program");
    // Without a chosen rate there is nothing to write, so the file must match byte for byte, with
    // no server line added.
    if (vorsilan::test::ReadBytes(coreIni) != before)
        Fail(L"Core.ini reads " + Wide(vorsilan::test::ReadBytes(coreIni)));
    if (store.Value(L"Type") != L"-1" || store.Value(L"Path") != host)
        Fail(L"stored Type " + store.Value(L"Type") + L", Path " + store.Value(L"Path"));
}

// The windows whose description a reader was told changed (EVENT_OBJECT_DESCRIPTIONCHANGE).
std::vector<HWND> describedAgain;

// The system hands the callback no pointer of the caller's, so the windows are gathered in a
// variable outside the functions. Events for other objects or for single list items are left out.
void CALLBACK DescriptionChanged(HWINEVENTHOOK /*hook*/, DWORD event, HWND window, LONG object,
                                 LONG child, DWORD /*thread*/, DWORD /*time*/) {
    if (event == EVENT_OBJECT_DESCRIPTIONCHANGE && object == OBJID_CLIENT && child == CHILDID_SELF)
        describedAgain.push_back(window);
}

// Events of an out-of-context hook reach this thread only while it fetches messages. Without this
// loop the callback would not run and the wait for the event would time out.
void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// When the chooser opens another folder, a reader is told that the folder list's description,
// the open folder, changed: a hook of the reader's own hears the event.
void CheckChooserTellsReaders(const std::wstring& exe, const std::wstring& host) {
    std::wprintf(L"== the chooser tells a reader of another folder opened\n");
    Store store;
    store.Set(L"Path", host);
    store.Set(L"Type", L"1");
    Program program(exe);
    HWND dialog = program.Window(L"VorsilanForm", L"Vorsilan");
    if (!dialog) return;
    Outside outside{program, dialog};
    HWND chooser = outside.Chooser();
    if (!chooser) return;
    HWND drives = outside.Find(chooser, L"combo box", L"Drives:");
    HWND folders = outside.Find(chooser, L"list", L"Directories:");
    if (!drives || !folders) return;
    // The hook is limited to the program's process, so that other programs' events do not arrive.
    DWORD process = 0;
    GetWindowThreadProcessId(chooser, &process);
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
                        DescriptionChanged, process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) return Fail(L"SetWinEventHook failed");
    // Events already on their way are delivered first and then thrown away by clear(), so that
    // what is found later comes from the drive change below.
    PumpMessages();
    describedAgain.clear();
    std::wstring opened = Outside::SecondDriveRoot(drives);
    SendMessageW(drives, CB_SETCURSEL, 1, 0);
    Outside::Notify(drives, CBN_SELCHANGE);
    outside.Until([&] { return ChildHeard(chooser, L"text", opened) != nullptr; },
                  L"the drive's root to open");
    // Each poll pumps before it looks. Events sent during the wait above are not lost; they are
    // delivered here.
    outside.Until(
        [&] {
            PumpMessages();
            return std::find(describedAgain.begin(), describedAgain.end(), folders) !=
                   describedAgain.end();
        },
        L"EVENT_OBJECT_DESCRIPTIONCHANGE on the folder list");
    UnhookWinEvent(hook);
    PostMessageW(chooser, WM_CLOSE, 0, 0);
    // The dialog is closed only after this wait, when the chooser's window is gone.
    if (!program.WaitFor([&] { return !IsWindow(chooser); })) Fail(L"the chooser did not close");
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    if (!program.Ends()) Fail(L"the dialog did not close");
}

}  // namespace

// The entry the C run-time calls in a -municode program.
int wmain(int argc, wchar_t** argv);

// Returns 2 for a wrong command line, 1 when any check failed and 0 when all passed.
int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::wprintf(L"usage: vorsilan_msaa_reader PATH\\vorsilan.exe\n");
        return 2;
    }
    const std::wstring exe = vorsilan::test::WineName(std::wstring(argv[1]));
    // The accessible objects are COM objects, so COM has to be ready before the first is asked
    // for, and each must be released before CoUninitialize. The checks hold theirs in locals,
    // which are gone when a check returns.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        vorsilan::test::TempFolder scratch;
        std::wstring root = Wide(scratch.Path());
        // The path is later compared as text with what the edit and the chooser give, so it needs
        // the backslashes of a Windows path.
        for (wchar_t& c : root)
            if (c == L'/') c = L'\\';
        std::wstring host = root + L"\\host", empty = root + L"\\empty";
        CreateDirectoryW(host.c_str(), nullptr);
        CreateDirectoryW(empty.c_str(), nullptr);
        // CheckDialogAndChooser relies on this file; the two checks that write through OK put
        // their own starting text in it.
        vorsilan::test::WriteBytes(scratch / "host/Core.ini",
                                   "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n");
        CheckUnusableFolder(exe, empty);
        CheckDialogAndChooser(exe, host);
        CheckExternalActions(exe, host, empty, scratch / "host/Core.ini");
        CheckUncheckedFromOutside(exe, host, scratch / "host/Core.ini");
        CheckChooserTellsReaders(exe, host);
    }
    CoUninitialize();
    return failed ? 1 : 0;
}
