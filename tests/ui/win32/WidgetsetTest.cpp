// What the Win32 widgetset itself promises for the program's form, beyond the component rules
// the shared dialog cases test: the stored geometry in device pixels, the glyph image lists,
// the real error box, the real directory chooser, keys that reach no dialog manager, the
// keyboard that stays with the form when the focused control is disabled, what a reader hears
// through oleacc and may do, and the program's resources.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "MainForm.h"
#include "platform/Exception.h"
#include "support/ui/TestHooks.h"
#include "ui/Application.h"
#include "ui/BitBtn.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/RadioGroup.h"
#include "ui/SelectDirDlg.h"
#include "ui/SpeedButton.h"
#include "ui/win32/Widgetset_win32.h"

using namespace vorsilan;

namespace {

HWND WindowOf(const TControl* control) {
    return control->Handle()->Window;
}

// A control's window rectangle in its parent's client coordinates, in device pixels.
RECT PlaceInParent(const TControl* control) {
    RECT place;
    GetWindowRect(WindowOf(control), &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(WindowOf(control)), reinterpret_cast<POINT*>(&place),
                    2);
    return place;
}

// A colour no glyph or icon uses, behind what is drawn.
constexpr COLORREF kBackground = RGB(0xFF, 0x00, 0xFF);

// The pixels, row by row, that draw gives a side x side square filled with kBackground.
std::vector<COLORREF> Drawn(int side, const std::function<void(HDC)>& draw) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, side, side);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH background = CreateSolidBrush(kBackground);
    RECT all{0, 0, side, side};
    FillRect(dc, &all, background);
    draw(dc);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) pixels.push_back(GetPixel(dc, x, y));
    DeleteObject(background);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// One 18 x 18 half of a glyph strip as a button shows it: the strip's bottom-left colour is
// transparent.
std::vector<COLORREF> StripHalf(const wchar_t* strip, int half) {
    auto* bitmap = static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), strip, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF transparent = GetPixel(dc, 0, 17);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x) {
            COLORREF pixel = GetPixel(dc, half * 18 + x, y);
            pixels.push_back(pixel == transparent ? kBackground : pixel);
        }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return pixels;
}

// How two square pictures of the same side differ, for a failure message; empty when they don't.
std::string Differences(const std::vector<COLORREF>& drawn, const std::vector<COLORREF>& wanted) {
    if (drawn.size() != wanted.size()) return "sizes differ";
    int side = static_cast<int>(std::lround(std::sqrt(drawn.size()))), count = 0, first = -1;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i] != wanted[i] && count++ == 0) first = static_cast<int>(i);
    if (count == 0) return {};
    char text[96];
    std::snprintf(text, sizeof text, "%d pixels differ, the first at (%d, %d): %06lx, not %06lx",
                  count, first % side, first / side, drawn[first], wanted[first]);
    return text;
}

std::vector<COLORREF> DrawnIcon(HICON icon) {
    int side = GetSystemMetrics(SM_CXICON);
    return Drawn(side,
                 [&](HDC dc) { DrawIconEx(dc, 0, 0, icon, side, side, 0, nullptr, DI_NORMAL); });
}

class Win32WidgetsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's own form, without its dialog's handlers.
        form = new TForm(TdlgMainForm);
        application.CreateForm(form);
        edit = form->Bind(TdlgMainControls::Slot::edKonyvtar);
        group = form->Bind(TdlgMainControls::Slot::rgTipus);
        ok = form->Bind(TdlgMainControls::Slot::btnOk);
        cancel = form->Bind(TdlgMainControls::Slot::btnCancel);
        browse = form->Bind(TdlgMainControls::Slot::SpeedButton1);
        ok->OnClick = [this](TObject*) { ++okClicks; };
        cancel->OnClick = [this](TObject*) { ++cancelClicks; };
        browse->OnClick = [this](TObject*) { ++browseClicks; };
        form->Show();
        vorsilan::HandlePendingEvents();
    }

    TApplication application;
    TForm* form = nullptr;
    TEdit* edit = nullptr;
    TRadioGroup* group = nullptr;
    TBitBtn* ok = nullptr;
    TBitBtn* cancel = nullptr;
    TSpeedButton* browse = nullptr;
    int okClicks = 0, cancelClicks = 0, browseClicks = 0;
};

TEST_F(Win32WidgetsetTest, DesignedGeometryInDevicePixels) {
    UINT dpi = win32::DpiOf(WindowOf(form));
    auto scaled = [dpi](int v) { return MulDiv(v, static_cast<int>(dpi), 96); };
    RECT client;
    GetClientRect(WindowOf(form), &client);
    EXPECT_EQ(client.right, scaled(298));
    EXPECT_EQ(client.bottom, scaled(171));
    struct Row {
        const TControl* control;
        int left, top, width, height;
    } rows[] = {
        {group->Button(0), 8, 14, 127, 19},
        {group->Button(1), 135, 14, 127, 19},
        {edit, 16, 36, 241, 21},
        {ok, 125, 4, 81, 25},
        {cancel, 209, 4, 81, 25},
    };
    for (const Row& row : rows) {
        RECT place = PlaceInParent(row.control);
        EXPECT_EQ(place.left, scaled(row.left)) << row.control->Name();
        EXPECT_EQ(place.top, scaled(row.top)) << row.control->Name();
        EXPECT_EQ(place.right - place.left, scaled(row.left + row.width) - scaled(row.left))
            << row.control->Name();
        EXPECT_EQ(place.bottom - place.top, scaled(row.top + row.height) - scaled(row.top))
            << row.control->Name();
    }
}

TEST_F(Win32WidgetsetTest, ResizeKeepsButtonsAtTheRightAndHonoursTheMinimum) {
    RECT frame;
    GetWindowRect(WindowOf(form), &frame);
    SetWindowPos(WindowOf(form), nullptr, 0, 0, frame.right - frame.left + 100,
                 frame.bottom - frame.top + 50, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(ok->BoundsRect(), (TRect{225, 4, 81, 25}));
    EXPECT_EQ(cancel->BoundsRect(), (TRect{309, 4, 81, 25}));
    EXPECT_EQ(edit->BoundsRect(), (TRect{16, 36, 241, 21}));
    form->SetMinimumClientSize(298, 171);
    SetWindowPos(WindowOf(form), nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(form->ClientWidth(), 298);
    EXPECT_EQ(form->ClientHeight(), 171);
}

TEST_F(Win32WidgetsetTest, GlyphsAreImageListsWithTheDisabledImageApart) {
    const struct {
        TBitBtn* button;
        const wchar_t* strip;
    } glyphs[] = {{ok, L"OK"}, {cancel, L"CANCEL"}};
    for (auto [button, strip] : glyphs) {
        BUTTON_IMAGELIST list{};
        ASSERT_TRUE(
            SendMessageW(WindowOf(button), BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list)));
        ASSERT_NE(list.himl, nullptr) << button->Name();
        EXPECT_EQ(ImageList_GetImageCount(list.himl), 6);
        int width = 0, height = 0;
        ImageList_GetIconSize(list.himl, &width, &height);
        EXPECT_EQ(width, MulDiv(18, static_cast<int>(win32::DpiOf(WindowOf(form))), 96));
        EXPECT_EQ(height, width);
        // At 96 dpi the images are the strip's halves pixel for pixel: the left one in the
        // normal state, the greyed right one while the button is disabled.
        if (width != 18) continue;
        auto image = [&](int index) {
            return Drawn(18,
                         [&](HDC dc) { ImageList_Draw(list.himl, index, dc, 0, 0, ILD_NORMAL); });
        };
        EXPECT_EQ(Differences(image(0), StripHalf(strip, 0)), "") << button->Name();
        EXPECT_EQ(Differences(image(3), StripHalf(strip, 1)), "") << button->Name();
        EXPECT_NE(StripHalf(strip, 0), StripHalf(strip, 1));
    }
}

TEST_F(Win32WidgetsetTest, KeysReachNoDialogManager) {
    // Enter and Escape in the edit press nothing and close nothing; Enter and Space press the
    // focused button only.
    edit->SetFocus();
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        PostMessageW(WindowOf(edit), WM_KEYDOWN, key, 1);
        PostMessageW(WindowOf(edit), WM_KEYUP, key, 0xC0000001);
        vorsilan::HandlePendingEvents();
    }
    EXPECT_TRUE(form->IsShowing());
    EXPECT_EQ(okClicks + cancelClicks, 0);
    ok->SetFocus();
    SimulateKey(*form, TKey::Space);
    SimulateKey(*form, TKey::Return);
    EXPECT_EQ(okClicks, 2);
    EXPECT_EQ(cancelClicks, 0);
}

TEST_F(Win32WidgetsetTest, AltAndALabelsLetterFocusesItsControl) {
    auto* label = form->Bind(TdlgMainControls::Slot::Label2);
    label->SetCaption("GPL &folder");
    label->SetFocusControl(edit);
    ok->SetFocus();
    for (UINT key : {UINT('X'), UINT('F')}) {  // a letter no label marks, then the label's
        PostMessageW(WindowOf(ok), WM_SYSKEYDOWN, key, 0x20000001);
        PostMessageW(WindowOf(ok), WM_SYSKEYUP, key, 0xE0000001);
        vorsilan::HandlePendingEvents();
        EXPECT_EQ(form->FocusedControl(), key == 'F' ? static_cast<TWinControl*>(edit) : ok);
    }
    edit->SetEnabled(false);
    ok->SetFocus();
    PostMessageW(WindowOf(ok), WM_SYSKEYDOWN, 'F', 0x20000001);
    vorsilan::HandlePendingEvents();
    EXPECT_EQ(form->FocusedControl(), ok) << "a disabled control takes no focus";
}

// The menu the system opens when Alt is let go after being pressed alone, counted and kept
// closed: its loop would wait for the user.
int keyMenus = 0;
LRESULT CALLBACK CountKeyMenus(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU) {
        ++keyMenus;
        return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Alt taken with a label's letter is not Alt pressed alone: letting Alt go, even before the
// letter, opens no menu, which would take the next key (Enter opening the window menu instead of
// pressing OK). Each key goes to the window that has the focus then, as the system sends it.
TEST_F(Win32WidgetsetTest, AltLetGoAfterALabelsLetterOpensNoMenu) {
    TSelectDirDlg chooser;
    chooser.Show();
    ASSERT_TRUE(vorsilan::HandleEventsUntil([&] { return chooser.Active(); }));
    HHOOK hook = SetWindowsHookExW(WH_CBT, CountKeyMenus, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    auto key = [this](UINT message, UINT code, LPARAM flags) {
        PostMessageW(GetFocus(), message, code, flags);
        vorsilan::HandlePendingEvents();
    };
    const struct {
        const char* name;
        UINT letter;           // pressed while Alt is held, let go after it; 0 for none
        TWinControl* focused;  // afterwards
        int menus;
    } rows[] = {
        {"Alt alone", 0, chooser.DirectoryList, 1},
        {"Alt and D&rives:", 'R', chooser.DriveList, 0},
        {"Alt and &Directories:", 'D', chooser.DirectoryList, 0},
        // Left to the system, which looks it up in the window's menu as for any window.
        {"Alt and a letter no label marks", 'Q', chooser.DirectoryList, 1},
    };
    for (const auto& row : rows) {
        keyMenus = 0;
        chooser.DirectoryList->SetFocus();
        key(WM_SYSKEYDOWN, VK_MENU, 0x20380001);
        if (row.letter) key(WM_SYSKEYDOWN, row.letter, 0x20000001);
        key(WM_KEYUP, VK_MENU, 0xC0380001);
        if (row.letter) key(WM_KEYUP, row.letter, 0xC0000001);
        EXPECT_EQ(chooser.FocusedControl(), row.focused) << row.name;
        EXPECT_EQ(keyMenus, row.menus) << row.name;
    }
    UnhookWindowsHookEx(hook);
}

TEST_F(Win32WidgetsetTest, SpeedButtonClicksWithoutTakingTheFocus) {
    edit->SetFocus();
    SimulateClick(*browse);
    EXPECT_EQ(browseClicks, 1);
    EXPECT_EQ(form->FocusedControl(), edit);
    // Released outside it, the press is no click.
    HWND window = WindowOf(browse);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(200, 3));
    EXPECT_EQ(browseClicks, 1);
}

TEST_F(Win32WidgetsetTest, DisablingTheFocusedControlLeavesTheKeyboardWithTheForm) {
    // The focused button disabled itself, and through its panel.
    TControl* panel = form->Bind(TdlgMainControls::Slot::pnBottom);
    for (TControl* disabled : {static_cast<TControl*>(ok), panel}) {
        ok->SetFocus();
        ASSERT_EQ(GetFocus(), WindowOf(ok));
        disabled->SetEnabled(false);
        EXPECT_EQ(GetFocus(), WindowOf(form)) << disabled->Name();
        EXPECT_EQ(form->FocusedControl(), nullptr);
        // So the next Tab the user presses reaches the form, which starts from the first stop.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
        PostMessageW(GetFocus(), WM_KEYUP, VK_TAB, 0xC0000001);
        vorsilan::HandlePendingEvents();
        EXPECT_EQ(GetFocus(), WindowOf(group->Button(0))) << disabled->Name();
        disabled->SetEnabled(true);
    }
}

std::string TextOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return win32::Utf8(text);
}

// Answers the next modal window of the given class (and caption, when given) from inside its
// own loop.
void Answer(const wchar_t* windowClass, std::function<void(HWND)> answer,
            const char* caption = nullptr) {
    vorsilan::CallFromTheLoop([windowClass, answer, caption] {
        HWND window = nullptr;
        for (HWND at = GetTopWindow(nullptr); at; at = GetWindow(at, GW_HWNDNEXT)) {
            wchar_t name[64] = {};
            GetClassNameW(at, name, 64);
            if (std::wstring_view(name) == windowClass && IsWindowVisible(at) &&
                GetWindowThreadProcessId(at, nullptr) == GetCurrentThreadId() &&
                (!caption || TextOf(at) == caption))
                window = at;
        }
        answer(window);
    });
}

// The chooser is a form of its own, known by its caption.
void AnswerChooser(std::function<void(HWND)> answer) {
    Answer(L"VorsilanForm", std::move(answer), "Select Directory");
}

// A chooser's button, pressed as the user does.
void Press(HWND chooser, const char* caption) {
    for (HWND child = GetWindow(chooser, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (TextOf(child) == caption) PostMessageW(child, BM_CLICK, 0, 0);
}

// What a screen reader in this process hears of a control over MSAA (one in a process of its
// own is tests/accessibility/win32): the role, the states, and "name|description".
struct Heard {
    LONG Role = 0, States = 0;
    std::string Texts;
};

Heard HeardOf(const TControl* control) {
    IAccessible* object = nullptr;
    Heard heard;
    if (FAILED(AccessibleObjectFromWindow(WindowOf(control), static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        !object)
        return heard;
    VARIANT self, value;
    VariantInit(&self);
    V_VT(&self) = VT_I4;
    V_I4(&self) = CHILDID_SELF;
    VariantInit(&value);
    if (SUCCEEDED(object->get_accRole(self, &value)) && V_VT(&value) == VT_I4)
        heard.Role = V_I4(&value);
    VariantClear(&value);
    if (SUCCEEDED(object->get_accState(self, &value)) && V_VT(&value) == VT_I4)
        heard.States = V_I4(&value);
    VariantClear(&value);
    BSTR name = nullptr, description = nullptr;
    object->get_accName(self, &name);
    object->get_accDescription(self, &description);
    heard.Texts =
        win32::Utf8(name ? name : L"") + "|" + win32::Utf8(description ? description : L"");
    SysFreeString(name);
    SysFreeString(description);
    object->Release();
    return heard;
}

TEST_F(Win32WidgetsetTest, AReaderHearsTheAccessibleNameElseTheCaption) {
    EXPECT_EQ(HeardOf(browse).Texts, "Choose the GPL folder|Opens the directory chooser")
        << "the names the stored form gives";
    // Without its texts a reader hears the caption.
    browse->SetAccessibleName("");
    browse->SetAccessibleDescription("");
    EXPECT_EQ(HeardOf(browse).Texts, "...|");
    browse->SetAccessibleName("Choose the GPL folder");
    browse->SetAccessibleDescription("Opens the directory chooser");
    EXPECT_EQ(HeardOf(browse).Texts, "Choose the GPL folder|Opens the directory chooser");
    browse->SetAccessibleName("");
    EXPECT_EQ(HeardOf(browse).Texts, "...|Opens the directory chooser");
    group->SetAccessibleName("Frame rate");
    EXPECT_EQ(HeardOf(group).Texts, "Frame rate|");
    EXPECT_EQ(HeardOf(form).Texts, "Vorsilan|");
    // A control without a caption is named by its label, the mnemonic's '&' left out.
    form->Bind(TdlgMainControls::Slot::Label2)->SetCaption("GPL &folder");
    edit->SetAccessibleName("");
    EXPECT_EQ(HeardOf(edit).Texts, "GPL folder|");
}

TEST_F(Win32WidgetsetTest, AReaderHearsEachControlsRoleAndStates) {
    group->SetItemIndex(1);
    ok->SetEnabled(false);
    cancel->SetDefault(true);
    const LONG shown = STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_CHECKED | STATE_SYSTEM_INVISIBLE |
                       STATE_SYSTEM_DEFAULT;
    struct Row {
        const TControl* control;
        LONG role, states;
    } rows[] = {
        {Find<TControl>(*form, "pnTop"), ROLE_SYSTEM_PANE, 0},
        {group, ROLE_SYSTEM_GROUPING, 0},
        {group->Button(0), ROLE_SYSTEM_RADIOBUTTON, 0},
        {group->Button(1), ROLE_SYSTEM_RADIOBUTTON, STATE_SYSTEM_CHECKED},
        {edit, ROLE_SYSTEM_TEXT, 0},
        {browse, ROLE_SYSTEM_PUSHBUTTON, 0},
        {ok, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_UNAVAILABLE},
        {cancel, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_DEFAULT},
    };
    for (const Row& row : rows) {
        Heard heard = HeardOf(row.control);
        EXPECT_EQ(heard.Role, row.role) << row.control->Name();
        EXPECT_EQ(heard.States & shown, row.states) << row.control->Name();
    }
}

// The edit's value is its text, answered by our own object (the window answers WM_GETOBJECT
// itself), and it follows the text.
TEST_F(Win32WidgetsetTest, AReaderHearsTheEditsValueAsItsTextFromOurOwnObject) {
    HWND window = WindowOf(edit);
    EXPECT_GT(SendMessageW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)), 0);
    for (const char* text : {"C:\\Games\\GPL", "C:\\\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0", ""}) {
        edit->SetText(text);
        IAccessible* object = nullptr;
        ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                                         __uuidof(IAccessible),
                                                         reinterpret_cast<void**>(&object))));
        VARIANT self;
        VariantInit(&self);
        V_VT(&self) = VT_I4;
        V_I4(&self) = CHILDID_SELF;
        BSTR value = nullptr;
        object->get_accValue(self, &value);
        EXPECT_EQ(win32::Utf8(value ? value : L""), text);
        SysFreeString(value);
        object->Release();
    }
}

// A reader's default action is the component's: "Press" a button, "Check" a radio button, none
// for an edit; taken once the loop is back, as the user's click.
TEST_F(Win32WidgetsetTest, AReaderTakesTheDefaultActionOfTheComponent) {
    group->SetItemIndex(0);
    struct Row {
        TControl* control;
        const wchar_t* action;
    } rows[] = {{group->Button(1), L"Check"}, {ok, L"Press"}, {browse, L"Press"}, {edit, L""}};
    for (const Row& row : rows) {
        IAccessible* object = nullptr;
        ASSERT_TRUE(SUCCEEDED(
            AccessibleObjectFromWindow(WindowOf(row.control), static_cast<DWORD>(OBJID_CLIENT),
                                       __uuidof(IAccessible), reinterpret_cast<void**>(&object))));
        VARIANT self;
        VariantInit(&self);
        V_VT(&self) = VT_I4;
        V_I4(&self) = CHILDID_SELF;
        BSTR action = nullptr;
        object->get_accDefaultAction(self, &action);
        EXPECT_EQ(std::wstring(action ? action : L""), row.action) << row.control->Name();
        SysFreeString(action);
        HRESULT done = object->accDoDefaultAction(self);
        EXPECT_EQ(SUCCEEDED(done), *row.action != 0) << row.control->Name();
        object->Release();
    }
    EXPECT_EQ(group->ItemIndex(), 0);  // nothing before the loop runs
    vorsilan::HandlePendingEvents();
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(browseClicks, 1);
}

TEST_F(Win32WidgetsetTest, TheErrorBoxIsAStopBoxCaptionedWithTheTitleOverADisabledForm) {
    std::string caption, message;
    bool formEnabled = true;
    std::vector<COLORREF> icon;
    Answer(L"#32770", [&](HWND box) {
        ASSERT_NE(box, nullptr);
        caption = TextOf(box);
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (GetDlgCtrlID(child) == 0xFFFF) message = TextOf(child);
            if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                icon = DrawnIcon(reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)));
        }
        formEnabled = IsWindowEnabled(WindowOf(form));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    application.ShowException("Unable to write to c:\\Core.ini");
    EXPECT_EQ(caption, application.Title());
    EXPECT_EQ(message, "Unable to write to c:\\Core.ini.");
    // The stop sign, not the information or warning sign.
    EXPECT_EQ(Differences(icon, DrawnIcon(LoadIcon(nullptr, IDI_HAND))), "");
    EXPECT_NE(icon, DrawnIcon(LoadIcon(nullptr, IDI_INFORMATION)));
    EXPECT_NE(icon, DrawnIcon(LoadIcon(nullptr, IDI_WARNING)));
    EXPECT_FALSE(formEnabled);
    EXPECT_TRUE(IsWindowEnabled(WindowOf(form)));
}

TEST_F(Win32WidgetsetTest, TheChooserHasItsCaptionsAndReturnsTheOpenFolder) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::string folder = win32::Utf8(temp);
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    std::vector<std::string> captions, drives;
    std::string selectedDrive;
    bool ownerEnabled = true;
    HWND okButton = nullptr;
    int closedHeight = 0, openHeight = 0;
    AnswerChooser([&](HWND chooser) {
        ASSERT_NE(chooser, nullptr);
        captions.push_back(TextOf(chooser));
        for (HWND child = GetWindow(chooser, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            // The open folder's path, shortened in the middle where it is too long.
            bool path =
                (GetWindowLongPtrW(child, GWL_STYLE) & SS_PATHELLIPSIS) == SS_PATHELLIPSIS &&
                std::wstring_view(name) == L"Static";
            if (std::wstring_view(name) != L"ListBox" && std::wstring_view(name) != L"ComboBox" &&
                !path)
                captions.push_back(TextOf(child));
            if (TextOf(child) == "OK") okButton = child;
            if (std::wstring_view(name) != L"ComboBox") continue;
            LRESULT count = SendMessageW(child, CB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                wchar_t item[64] = {};
                SendMessageW(child, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
                drives.push_back(win32::Utf8(item));
            }
            LRESULT selected = SendMessageW(child, CB_GETCURSEL, 0, 0);
            if (selected >= 0 && selected < count) selectedDrive = drives[selected];
            // The box is as high as closed, and its open list reaches well below it.
            RECT closed{}, open{};
            GetWindowRect(child, &closed);
            SendMessageW(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&open));
            closedHeight = closed.bottom - closed.top;
            openHeight = open.bottom - open.top;
        }
        ownerEnabled = IsWindowEnabled(WindowOf(form));
        ASSERT_NE(okButton, nullptr);
        EXPECT_EQ(GetWindowLongPtrW(okButton, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        // A fixed dialog frame, owned by the dialog.
        auto style = static_cast<DWORD>(GetWindowLongPtrW(chooser, GWL_STYLE));
        EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX), 0u);
        EXPECT_EQ(GetWindow(chooser, GW_OWNER), WindowOf(form));
        Press(chooser, "OK");
    });
    std::string chosen = folder + "\\";
    ASSERT_TRUE(SelectDirectory(chosen));
    EXPECT_EQ(chosen, folder);
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Select Directory", "Directory &Name:", "&Directories:",
                                        "&Files: (*.*)", "D&rives:", "OK", "Cancel"}));
    // Every drive by its letter, in lower case, and the open folder's drive selected.
    std::vector<std::string> letters;
    wchar_t roots[512] = {};
    GetLogicalDriveStringsW(511, roots);
    for (const wchar_t* root = roots; *root; root += wcslen(root) + 1)
        letters.push_back({static_cast<char>(std::tolower(root[0])), ':'});
    EXPECT_EQ(drives, letters);
    EXPECT_EQ(selectedDrive, (std::string{static_cast<char>(std::tolower(folder[0])), ':'}));
    EXPECT_FALSE(ownerEnabled);
    EXPECT_GT(closedHeight, 0);
    EXPECT_LT(closedHeight, 40);
    EXPECT_GE(openHeight, closedHeight + 150);

    EXPECT_TRUE(IsWindowEnabled(WindowOf(form)));
    // A drive root keeps its backslash; Cancel leaves the text alone.
    AnswerChooser([](HWND chooser) { Press(chooser, "OK"); });
    std::string root = "c:\\";
    ASSERT_TRUE(SelectDirectory(root));
    EXPECT_EQ(root, "c:\\");
    AnswerChooser([](HWND chooser) { Press(chooser, "Cancel"); });
    std::string kept = folder;
    EXPECT_FALSE(SelectDirectory(kept));
    EXPECT_EQ(kept, folder);
}

}  // namespace

// The resources the Windows build links into vorsilan.exe, which this program carries too.
TEST(Win32Resources, IconGlyphsManifestAndVersion) {
    HMODULE self = GetModuleHandleW(nullptr);
    // MAINICON: one 24-bit image each at 16, 32 and 48 pixels.
    HRSRC group = FindResourceW(self, L"MAINICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(self, group)));
    ASSERT_NE(directory, nullptr);
    WORD count = *reinterpret_cast<const WORD*>(directory + 4);
    std::vector<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        const BYTE* entry = directory + 6 + 14 * i;  // width, height, colours, reserved, planes,
        sizes.push_back(entry[0]);                   // bit count, bytes, id
        EXPECT_EQ(*reinterpret_cast<const WORD*>(entry + 6), 24) << "image " << i;
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));
    // The glyph strips: 36 x 18, 16 colours, olive in the bottom-left corner.
    for (const wchar_t* name : {L"OK", L"CANCEL"}) {
        auto* strip =
            static_cast<HBITMAP>(LoadImageW(self, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(strip, nullptr);
        DIBSECTION info{};
        GetObjectW(strip, sizeof info, &info);
        EXPECT_EQ(info.dsBm.bmWidth, 36);
        EXPECT_EQ(info.dsBm.bmHeight, 18);
        EXPECT_EQ(info.dsBmih.biBitCount, 4);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, strip);
        EXPECT_EQ(GetPixel(dc, 0, 17), RGB(0x80, 0x80, 0));
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(strip);
    }
    // The manifest is in effect: the ...A calls take UTF-8.
    EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
    HRSRC manifest = FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(manifest, nullptr);
    std::string text(static_cast<const char*>(LockResource(LoadResource(self, manifest))),
                     SizeofResource(self, manifest));
    for (const char* part : {"Microsoft.Windows.Common-Controls", "PerMonitorV2", "asInvoker",
                             "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "UTF-8"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // The version resource names the program.
    HRSRC version = FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16));
    ASSERT_NE(version, nullptr);
    std::string block(static_cast<const char*>(LockResource(LoadResource(self, version))),
                      SizeofResource(self, version));
    EXPECT_NE(block.find(std::string("v\0o\0r\0s\0i\0l\0a\0n\0.\0e\0x\0e", 23)), std::string::npos);
}

namespace {

// A reader's object for a window, released when it goes.
struct ReaderObject {
    IAccessible* Object = nullptr;
    explicit ReaderObject(HWND window) {
        if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                              __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&Object))))
            Object = nullptr;
    }
    ReaderObject(const ReaderObject&) = delete;
    ReaderObject& operator=(const ReaderObject&) = delete;
    ~ReaderObject() {
        if (Object) Object->Release();
    }
    static VARIANT Self() {
        VARIANT self;
        VariantInit(&self);
        V_VT(&self) = VT_I4;
        V_I4(&self) = CHILDID_SELF;
        return self;
    }
    std::wstring DefaultAction() const {
        BSTR action = nullptr;
        Object->get_accDefaultAction(Self(), &action);
        std::wstring heard = action ? action : L"";
        SysFreeString(action);
        return heard;
    }
    LONG States() const {
        VARIANT value;
        VariantInit(&value);
        LONG states = 0;
        if (SUCCEEDED(Object->get_accState(Self(), &value)) && V_VT(&value) == VT_I4)
            states = V_I4(&value);
        VariantClear(&value);
        return states;
    }
};

// A control the user cannot work has no default action: a reader hears none, and taking it
// does nothing, whether the control or its group is disabled.
TEST_F(Win32WidgetsetTest, ADisabledControlHasNoDefaultAction) {
    group->SetItemIndex(0);
    int radioClicks = 0;
    group->Button(1)->OnClick = [&radioClicks](TObject*) { ++radioClicks; };
    ok->SetEnabled(false);
    group->SetEnabled(false);
    for (TControl* control :
         {static_cast<TControl*>(ok), static_cast<TControl*>(group->Button(1))}) {
        ReaderObject reader(WindowOf(control));
        ASSERT_NE(reader.Object, nullptr) << control->Name();
        EXPECT_EQ(reader.DefaultAction(), L"") << control->Name();
        EXPECT_TRUE(FAILED(reader.Object->accDoDefaultAction(ReaderObject::Self())))
            << control->Name();
    }
    vorsilan::HandlePendingEvents();
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(radioClicks, 0);
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_FALSE(group->Button(1)->Checked());
}

// A reader's accSelect with SELFLAG_TAKEFOCUS gives the control the focus; where the control
// cannot take it, the call fails and the focus stays where it was.
TEST_F(Win32WidgetsetTest, AReadersTakeFocusGivesTheFocusOrFails) {
    group->SetItemIndex(1);
    cancel->SetEnabled(false);
    TControl* label = form->Bind(TdlgMainControls::Slot::Label2);
    const struct {
        TControl* control;
        bool takes;
    } rows[] = {
        {group->Button(1), true}, {ok, true}, {cancel, false},  // disabled
        {browse, false},  // a speed button never takes the focus
        {label, false},
    };
    for (const auto& row : rows) {
        edit->SetFocus();
        ReaderObject reader(WindowOf(row.control));
        ASSERT_NE(reader.Object, nullptr) << row.control->Name();
        HRESULT result = reader.Object->accSelect(SELFLAG_TAKEFOCUS, ReaderObject::Self());
        EXPECT_EQ(SUCCEEDED(result), row.takes) << row.control->Name();
        TWinControl* focused = row.takes ? static_cast<TWinControl*>(row.control) : edit;
        EXPECT_EQ(form->FocusedControl(), focused) << row.control->Name();
        EXPECT_EQ(GetFocus(), WindowOf(focused)) << row.control->Name();
    }
    EXPECT_EQ(group->ItemIndex(), 1);
}

// No dialog manager makes a button the default one: none of the dialog's draws as one
// (BS_DEFPUSHBUTTON) or reads as one, whichever control has the focus; in the chooser only OK
// does.
TEST_F(Win32WidgetsetTest, OnlyTheChoosersOkIsADefaultButton) {
    auto drawnDefault = [](HWND window) {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        return _wcsicmp(name, L"Button") == 0 &&
               (GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    };
    auto heardDefault = [](HWND window) {
        ReaderObject reader(window);
        return reader.Object && (reader.States() & STATE_SYSTEM_DEFAULT) != 0;
    };
    for (TWinControl* focused : {static_cast<TWinControl*>(edit), static_cast<TWinControl*>(ok),
                                 static_cast<TWinControl*>(cancel)}) {
        focused->SetFocus();
        for (TControl* button : {static_cast<TControl*>(ok), static_cast<TControl*>(cancel),
                                 static_cast<TControl*>(browse)}) {
            EXPECT_FALSE(drawnDefault(WindowOf(button)))
                << button->Name() << ", " << focused->Name();
            EXPECT_FALSE(heardDefault(WindowOf(button)))
                << button->Name() << ", " << focused->Name();
        }
    }
    std::vector<std::string> drawn, heard;
    AnswerChooser([&](HWND chooser) {
        ASSERT_NE(chooser, nullptr);
        for (HWND child = GetWindow(chooser, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (drawnDefault(child)) drawn.push_back(TextOf(child));
            if (heardDefault(child)) heard.push_back(TextOf(child));
        }
        Press(chooser, "Cancel");
    });
    std::string folder = "c:\\";
    SelectDirectory(folder);
    EXPECT_EQ(drawn, std::vector<std::string>{"OK"});
    EXPECT_EQ(heard, std::vector<std::string>{"OK"});
}

}  // namespace
