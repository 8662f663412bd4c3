// The dialog's behaviour, written once against the component layer, so that the same cases run
// on every widgetset.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "MainForm.h"
#include "TestStore.h"
#include "platform/Exception.h"
#include "support/TempFolder.h"
#include "support/Utf16.h"
#include "support/ui/TestHooks.h"
#include "ui/Application.h"
#include "ui/SelectDirDlg.h"
#ifndef _WIN32
#include "platform/RegistryStore.h"
#include "support/platform/TestHooks.h"
#endif

namespace fs = std::filesystem;
using vorsilan::TApplication;
using vorsilan::TBevelCut;
using vorsilan::TBitBtn;
using vorsilan::TControl;
using vorsilan::TKey;
using vorsilan::TRect;
using vorsilan::TWinControl;
using vorsilan::test::ReadBytes;
using vorsilan::test::Regedit5Bytes;

namespace {

using Errors = std::vector<std::string>;

// What the store holds after a first start: the two values the form is created with, "c:\" and
// index 0. It is written as a 5.00 export, so comparisons pass it through store_.Expected like the
// REGEDIT4 texts. In the literal, four backslashes stand for the two of the file, which stand for
// one in the value.
const std::string kDefaultStore = Regedit5Bytes(
    "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n"
    "\"Path\"=\"c:\\\\\"\r\n\"Type\"=\"0\"\r\n");

// Makes the parent folders first, so a test can name a file in a folder that does not exist yet,
// such as host/Core.ini in SetUp. Folders already there are no error; one that cannot be made
// throws and fails the test.
void WriteAll(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    vorsilan::test::WriteBytes(path, bytes);
}

// A file that does not exist reads as "(missing)", not as empty text, so a comparison can tell "no
// file" from "empty file" and a test can expect the absence itself.
std::string ReadAll(const std::string& path) {
    return fs::exists(path) ? ReadBytes(path) : std::string("(missing)");
}

// A store line holding a text value, with backslashes and quotes escaped.
std::string StoreLine(const std::string& name, const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\' || c == '"') escaped += '\\';
        escaped += c;
    }
    return "\"" + name + "\"=\"" + escaped + "\"\n";
}

// Whether a file made read-only can still be opened for writing: Wine run by root maps the
// read-only attribute to the file's mode, which root's writes pass.
bool WritableDespiteReadOnly([[maybe_unused]] const std::string& path) {
#ifdef _WIN32
    // OPEN_EXISTING neither creates nor truncates, so the probe leaves the content as it was and
    // the test can still compare it afterwards.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // The handle does not share deletion, so one left open would keep the file from being removed
    // when the test's folders are cleared.
    CloseHandle(file);
    return true;
#else
    return false;  // the Linux writer refuses read-only files itself, for root too
#endif
}

// The dialog as it is, counting its folder checks.
class CountingDlgMain : public TdlgMain {
public:
    // The counter belongs to the fixture and is held by reference, so a test can read it, and set
    // it back to zero, without asking the form. It has to outlive the form, which TearDown ensures
    // by dropping the application before the fixture's members go.
    explicit CountingDlgMain(int& checks) : checks_(checks) {}

protected:
    // The real check runs first and is counted when it returns, so buttons are already enabled or
    // disabled by the time the count changes. The dialog's own calls land here because the method
    // is virtual.
    void CheckFolder() override {
        TdlgMain::CheckFolder();
        ++checks_;
    }

private:
    int& checks_;
};

// Null means that nothing has the focus. Giving it a name lets the tab order tests collect the
// focus step by step and show a lost focus as "(none)" in the failure text instead of crashing.
std::string NameOf(const TControl* control) {
    return control ? control->Name() : std::string("(none)");
}

// A fresh dialog over a fresh folder: its own store (XDG_CONFIG_HOME), no Wine drives unless a
// test adds them, and a current folder where "c:\" names nothing. The error box only records.
class MainTest : public ::testing::Test {
protected:
    // The variables are set before the application and the form are made, so whatever these look
    // up through them lies in the test's own folder and not in the user's configuration or Wine
    // prefix.
    void SetUp() override {
        config_.emplace("XDG_CONFIG_HOME", (dir_ / "config").c_str());
        wine_.emplace("WINEPREFIX", (dir_ / "wine").c_str());
        // Remembered before the change, because TearDown must leave the temporary folder again
        // before it is removed; Windows does not delete a process's current folder.
        previousFolder_ = fs::current_path();
        fs::current_path(dir_.Path());
        // The start for the expected Core.ini texts: a client key to change in place, another line
        // after it, and no server key. After OK with 60 FPS the client line reads 5, port=1 stays
        // second, and the server line comes last. Changing this text changes those expectations.
        WriteAll(CoreIni(), "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\nport=1\r\n");
        application_ = std::make_unique<TApplication>();
        application_->SetErrorPresenter(
            [this](const std::string& caption, const std::string& text) {
                EXPECT_EQ(caption, "vorsilan_app_tests");
                EXPECT_FALSE(form_->Enabled());  // the dialog is disabled while the box is up
                errors_.push_back(text);
            });
        // The application takes the form over: TearDown resets application_ and then merely clears
        // this pointer, without a delete. The global dlgMain is already set when CreateForm runs.
        form_ = new CountingDlgMain(checks_);
        dlgMain = form_;
        application_->CreateForm(form_);
    }

    // The order matters. The chooser is global and may hold references to locals of the finished
    // test, so it goes first. The form then goes with its application while folder and environment
    // still stand. Next the current folder is left, and the two variables are released in the
    // reverse order of SetUp.
    void TearDown() override {
        vorsilan::SetDirectoryChooser({});
        application_.reset();
        form_ = nullptr;
        fs::current_path(previousFolder_);
        wine_.reset();
        config_.reset();
    }

    // Lies below the XDG_CONFIG_HOME that SetUp sets, so the two paths must change together. Tests
    // that need exact bytes in the store write and read here directly instead of going through
    // store_.
    std::string StorePath() const { return dir_ / "config/vorsilan/registry.reg"; }
    std::string Host() const { return dir_ / "host"; }
    std::string CoreIni() const { return Host() + "/Core.ini"; }
    // Replaces the store by a single key with the given lines. Each value line must bring its own
    // line feed, as StoreLine does; an empty string gives a key without values.
    void StoreChoices(const std::string& values) {
        store_.Write("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n" + values);
    }
    // The window system activates a window some time after the show, hence the wait. In a helper
    // ASSERT_TRUE returns from the helper alone, so if the window does not become active the test
    // still goes on and may report further failures that follow from this one.
    void Show() {
        form_->Show();
        ASSERT_TRUE(application_->ProcessMessagesUntil([this] { return form_->Active(); }));
    }
    void ClickOk() { SimulateClick(*form_->btnOk); }
    TWinControl* Focused() const { return form_->FocusedControl(); }

    // Must stay ahead of store_, which is built from its path. As members are destroyed in reverse
    // order, the folder also outlives the store and the rest of the fixture.
    vorsilan::test::TempFolder dir_;
    vorsilan::test::TestStore store_{dir_.Path()};
    // Optional, so that SetUp decides when the variables change and TearDown when they are given
    // back, rather than the fixture's constructor and destructor.
    std::optional<vorsilan::test::ScopedEnv> config_, wine_;
    fs::path previousFolder_;
    std::unique_ptr<TApplication> application_;
    TdlgMain* form_ = nullptr;
    // Box texts in the order they came up. Tests compare the whole list, so an unexpected extra
    // box fails them just as a missing one does.
    Errors errors_;
    int checks_ = 0;
};

// Runs before the first Show, so these are the form's own values: no store has been read and no
// folder checked. That is why OK and the group are still enabled here, though "c:\" has no
// Core.ini; ShowWithoutAStoredKeyCreatesItWithTheDefaults sees them disabled.
TEST_F(MainTest, StoredFormAsItsFileHasIt) {
    EXPECT_EQ(form_->Name(), "dlgMain");
    EXPECT_EQ(form_->Caption(), "Vorsilan");
    EXPECT_EQ(form_->ClientWidth(), 298);
    EXPECT_EQ(form_->ClientHeight(), 171);
    EXPECT_EQ(form_->Font().Name, "MS Sans Serif");
    EXPECT_EQ(form_->Font().Size, 8);
    EXPECT_EQ(form_->SpeedButton1->OwnFont(), form_->Font());  // set explicitly, to the same
    // The three panels stack without a gap: 135 for the top, 3 for the strip and 33 for the bottom
    // make the client height of 171. ResizingKeepsTheButtonsAnchored relies on the same heights.
    EXPECT_EQ(form_->pnTop->BoundsRect(), (TRect{0, 0, 298, 135}));
    EXPECT_EQ(form_->pnStrip->BoundsRect(), (TRect{0, 135, 298, 3}));
    EXPECT_EQ(form_->pnBottom->BoundsRect(), (TRect{0, 138, 298, 33}));
    EXPECT_EQ(form_->pnTop->BevelOuter(), TBevelCut::bvLowered);
    EXPECT_EQ(form_->pnBottom->BevelOuter(), TBevelCut::bvLowered);
    EXPECT_EQ(form_->pnStrip->BevelOuter(), TBevelCut::bvNone);
    EXPECT_EQ(form_->Label2->Caption(), "GPL folder");
    EXPECT_EQ(form_->Label2->BoundsRect().Left, 16);
    EXPECT_EQ(form_->Label2->BoundsRect().Top, 20);
    EXPECT_EQ(form_->Label2->FocusControl(), form_->edKonyvtar);
    EXPECT_EQ(form_->edKonyvtar->BoundsRect(), (TRect{16, 36, 241, 21}));
    EXPECT_EQ(form_->edKonyvtar->Text(), "c:\\");
    EXPECT_EQ(form_->SpeedButton1->BoundsRect(), (TRect{256, 36, 25, 25}));
    EXPECT_EQ(form_->SpeedButton1->Caption(), "...");
    EXPECT_EQ(form_->rgTipus->BoundsRect(), (TRect{16, 72, 265, 37}));
    EXPECT_EQ(form_->rgTipus->Caption(), "");
    EXPECT_EQ(form_->rgTipus->Items(), (std::vector<std::string>{"36 FPS", "60 FPS"}));
    EXPECT_EQ(form_->rgTipus->Columns(), 2);
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 0);
    // Relative to the group, not to the form. The two columns are 127 wide and touch: the first
    // starts at 8, and 8 + 127 = 135 is where the second begins.
    EXPECT_EQ(form_->rgTipus->Button(0)->BoundsRect(), (TRect{8, 14, 127, 19}));
    EXPECT_EQ(form_->rgTipus->Button(1)->BoundsRect(), (TRect{135, 14, 127, 19}));
    EXPECT_EQ(form_->btnOk->BoundsRect(), (TRect{125, 4, 81, 25}));
    EXPECT_EQ(form_->btnOk->Caption(), "OK");
    EXPECT_EQ(form_->btnOk->Glyph(), "ok");
    // No modal result on OK, since a click on it does not have to end the dialog: when Core.ini or
    // the store cannot be written, the dialog stays up.
    EXPECT_EQ(form_->btnOk->ModalResult(), 0);
    EXPECT_EQ(form_->btnCancel->BoundsRect(), (TRect{209, 4, 81, 25}));
    EXPECT_EQ(form_->btnCancel->Caption(), "Cancel");
    EXPECT_EQ(form_->btnCancel->Glyph(), "cancel");
    EXPECT_EQ(form_->btnCancel->ModalResult(), 2);
    EXPECT_TRUE(form_->btnOk->IsEnabled() && form_->rgTipus->IsEnabled());
    EXPECT_FALSE(form_->IsShowing());

    Show();
    EXPECT_TRUE(form_->IsShowing());
    TRect screen = application_->WorkArea();
    TRect frame = form_->FrameBounds(), client = form_->BoundsRect();
    // Centred as the window manager frames it: within the frame's width of the exact middle.
    int offX = frame.Centre().X - screen.Centre().X, offY = frame.Centre().Y - screen.Centre().Y;
    // The distance from the frame's edge to the client area is the tolerance, plus one pixel for
    // halving odd sizes. With a left border of 4, for example, the frame's centre may lie up to 5
    // pixels from the middle of the work area.
    EXPECT_LE(std::abs(offX), client.Left - frame.Left + 1) << offX << "," << offY;
    EXPECT_LE(std::abs(offY), client.Top - frame.Top + 1) << offX << "," << offY;
}

// The edit's name equals the caption of Label2, whose FocusControl it is. The browse button shows
// just "..." and the group's caption is empty, so a screen reader would get nothing useful from
// their visible text.
TEST_F(MainTest, ControlsHaveAccessibleNames) {
    EXPECT_EQ(form_->edKonyvtar->AccessibleName(), "GPL folder");
    EXPECT_EQ(form_->SpeedButton1->AccessibleName(), "Choose the GPL folder");
    EXPECT_EQ(form_->SpeedButton1->AccessibleDescription(), "Opens the directory chooser");
    EXPECT_EQ(form_->rgTipus->AccessibleName(), "Frame rate");
}

TEST_F(MainTest, ShowWithoutAStoredKeyCreatesItWithTheDefaults) {
    Show();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(store_.Text(), store_.Expected(kDefaultStore));
    EXPECT_EQ(form_->edKonyvtar->Text(), "c:\\");
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 0);
    EXPECT_EQ(checks_, 1);
    EXPECT_FALSE(form_->btnOk->IsEnabled());  // no c:\Core.ini here
    EXPECT_FALSE(form_->rgTipus->IsEnabled());
}

#ifndef _WIN32
// A start reads the store once, however many of its keys and values the load asks about.
TEST_F(MainTest, AStartReadsTheStoreOnce) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    // Saved by an earlier run: a file written at the instant it is read is read again.
    fs::last_write_time(StorePath(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    int reads = 0;
    vorsilan::SetStoreReadObserver([&](const std::string& path) {
        EXPECT_EQ(path, StorePath());
        ++reads;
    });
    // Clears the global observer however the test is left, also by a fatal assertion, because its
    // lambda refers to the local counter and TearDown does not clear it. Declared after reads, it
    // is destroyed before it.
    struct EndObserver {
        ~EndObserver() { vorsilan::SetStoreReadObserver({}); }
    } end;
    Show();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(form_->edKonyvtar->Text(), Host());
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 1);
    EXPECT_TRUE(form_->btnOk->IsEnabled());
}
#endif

// One stored Type and what the start makes of it. typeLine is a whole store line with its line
// feed, or empty for a value that is absent. An empty error means that the load succeeds;
// otherwise index stays 0, the form's initial choice, as the value could not be used.
struct LoadRow {
    const char* name;
    std::string typeLine;
    int index;
    std::string error;
};
// GoogleTest finds this by argument-dependent lookup, so it must be in the same namespace as the
// row type. Without it, failure messages would show the row as raw bytes instead of its name.
void PrintTo(const LoadRow& row, std::ostream* out) {
    *out << row.name;
}

class MainLoadTest : public MainTest, public ::testing::WithParamInterface<LoadRow> {};

TEST_P(MainLoadTest, ShowLoadsTheStoredChoices) {
    const LoadRow& row = GetParam();
    // A folder without Core.ini: a check that ran disables OK, one that was skipped does not.
    std::string empty = dir_ / "empty";
    fs::create_directories(empty);
    StoreChoices(StoreLine("Path", empty) + row.typeLine);
    std::string stored = store_.Text();
    Show();
    EXPECT_EQ(errors_, row.error.empty() ? Errors{} : Errors{row.error});
    EXPECT_EQ(form_->edKonyvtar->Text(), empty);
    EXPECT_EQ(form_->rgTipus->ItemIndex(), row.index);
    // Loading replaces "c:\" by the stored folder, and still a single check is counted for the
    // start. After an error none is counted, so OK and the group keep the enabled state they were
    // created with, although the folder holds no Core.ini.
    EXPECT_EQ(checks_, row.error.empty() ? 1 : 0);
    EXPECT_EQ(form_->btnOk->IsEnabled(), !row.error.empty());
    EXPECT_EQ(form_->rgTipus->IsEnabled(), !row.error.empty());
    EXPECT_EQ(store_.Text(), stored);  // loading writes nothing
}

// The rules behind the rows: 7 is brought down to index 1 and -5 comes out as -1, no selection.
// Leading spaces, a plus sign and the prefixes $ and 0x are accepted; a trailing space and a
// decimal point are not. An absent value fails like an empty text, and a dword is refused rather
// than converted. The names become test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rows, MainLoadTest,
    ::testing::Values(
        LoadRow{"OneSelects60Fps", "\"Type\"=\"1\"\n", 1, ""},
        LoadRow{"ZeroSelects36Fps", "\"Type\"=\"0\"\n", 0, ""},
        LoadRow{"SevenSelects60Fps", "\"Type\"=\"7\"\n", 1, ""},
        LoadRow{"MinusFiveSelectsNothing", "\"Type\"=\"-5\"\n", -1, ""},
        LoadRow{"LeadingSpaces", "\"Type\"=\"  1\"\n", 1, ""},
        LoadRow{"PlusSign", "\"Type\"=\"+1\"\n", 1, ""},
        LoadRow{"DollarHex", "\"Type\"=\"$1\"\n", 1, ""},
        LoadRow{"ZeroXHex", "\"Type\"=\"0x1\"\n", 1, ""},
        LoadRow{"TrailingSpace", "\"Type\"=\"1 \"\n", 0, "'1 ' is not a valid integer value."},
        LoadRow{"Decimal", "\"Type\"=\"1.0\"\n", 0, "'1.0' is not a valid integer value."},
        LoadRow{"Missing", "", 0, "'' is not a valid integer value."},
        LoadRow{"Dword", "\"Type\"=dword:00000001\n", 0, "Invalid data type for 'Type'"}),
    [](const ::testing::TestParamInfo<LoadRow>& info) { return info.param.name; });

TEST_F(MainTest, StoredPathIsShownAsStored) {
    // Unexpanded, and written back unexpanded as a plain string; Core.ini is found relative to
    // the current folder.
    fs::create_directories(dir_ / "%HOME%");
    // The folder is literally called %HOME%. If the load expanded the text, the check would look
    // elsewhere, find no Core.ini here and disable OK.
    WriteAll(dir_ / "%HOME%/Core.ini", "");
    // hex(2) is regedit's form for an expandable string. The load has to accept it as text, unlike
    // the dword in MainLoadTest, which it refuses.
    StoreChoices("\"Path\"=hex(2):25,48,4f,4d,45,25,00\n\"Type\"=\"1\"\n");
    Show();
    EXPECT_EQ(form_->edKonyvtar->Text(), "%HOME%");
    EXPECT_TRUE(form_->btnOk->IsEnabled());
    ClickOk();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(store_.Text(), store_.Expected("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n"
                                             "\"Path\"=\"%HOME%\"\n\"Type\"=\"1\"\n"));
    // Core.ini was empty, so OK had to create the section as well as both keys. Type 1 is 60 FPS,
    // hence the 5 in both lines.
    EXPECT_EQ(ReadAll(dir_ / "%HOME%/Core.ini"),
              "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nnet_mdm_server_send_every=5\r\n");
}

TEST_F(MainTest, AFailedLoadSkipsTheCheckForTheWholeRun) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"one\"\n");
    Show();
    EXPECT_EQ(errors_, Errors{"'one' is not a valid integer value."});
    // The folder is read before Type, so it is already in the edit when the bad number stops the
    // load. The group has not been touched and keeps index 0.
    EXPECT_EQ(form_->edKonyvtar->Text(), Host());
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 0);
    form_->edKonyvtar->SetFocus();
    // Moves the caret behind the text and drops a selection the focus may have made; typing over a
    // selection would leave "zzz" alone in the edit.
    SimulateKey(*form_, TKey::End);
    SimulateTyping(*form_, "zzz");  // no longer names a folder with Core.ini
    EXPECT_EQ(form_->edKonyvtar->Text(), Host() + "zzz");
    EXPECT_EQ(checks_, 0);
    EXPECT_TRUE(form_->btnOk->IsEnabled());
    // Returning false stands for a cancelled chooser. The text stays the same, so the one check
    // counted afterwards is the button's own and not one caused by a change of the edit.
    vorsilan::SetDirectoryChooser([](std::string&) { return false; });
    SimulateClick(*form_->SpeedButton1);  // the browse button still checks
    EXPECT_EQ(checks_, 1);
    EXPECT_FALSE(form_->btnOk->IsEnabled());
    EXPECT_FALSE(form_->rgTipus->IsEnabled());
}

#ifndef _WIN32
// On Windows a read-only key is a standard user's lot and is read, not refused (below).
TEST_F(MainTest, AStoreThatCannotBeWrittenFailsTheLoad) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    std::string stored = store_.Text();
    if (!store_.CanMakeReadOnly()) GTEST_SKIP() << "no read-only store here";
    store_.MakeReadOnly();
    Show();
    // Without full access the key counts as absent, and it cannot be created either.
    EXPECT_EQ(errors_, Errors{"Failed to create key \\Software\\Harvask."});
    // Not the stored folder: unlike a bad Type, which lets the folder through, a key that cannot
    // be opened gives the dialog nothing. It keeps the form's initial values, skips the check and
    // so leaves OK enabled.
    EXPECT_EQ(form_->edKonyvtar->Text(), "c:\\");
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 0);
    EXPECT_EQ(checks_, 0);
    EXPECT_TRUE(form_->btnOk->IsEnabled());
    EXPECT_EQ(store_.Text(), stored);
}
#endif

TEST_F(MainTest, FolderCheckFollowsTheText) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"0\"\n");
    Show();
    EXPECT_TRUE(form_->btnOk->IsEnabled() && form_->rgTipus->IsEnabled());
    fs::create_directories(dir_ / "other/Core.ini");  // a folder named Core.ini is no file
    struct Row {
        std::string text;
        bool enabled;
    } rows[] = {
        {Host() + "\\", true}, {Host() + "x", false}, {dir_ / "other", false},
        {"host", true},  // relative to the current folder
        {"", false},     // "\Core.ini": the root
        {Host(), true},
    };
    // Starts from the present count, so the check made by the show is left out. Neighbouring rows
    // must differ in text: setting the same text again raises no change event, and the count would
    // fall behind.
    int expectedChecks = checks_;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        form_->edKonyvtar->SetText(row.text);
        ++expectedChecks;
        EXPECT_EQ(checks_, expectedChecks);
        EXPECT_EQ(form_->btnOk->IsEnabled(), row.enabled);
        EXPECT_EQ(form_->rgTipus->IsEnabled(), row.enabled);
    }
    form_->edKonyvtar->SetFocus();
    // Without this the focus could leave the text selected and Backspace would empty the edit.
    // From the end it removes one letter, so the folder ".../host" becomes ".../hos", which does
    // not exist.
    SimulateKey(*form_, TKey::End);
    SimulateKey(*form_, TKey::Backspace);  // a user edit checks too
    EXPECT_EQ(checks_, expectedChecks + 1);
    EXPECT_FALSE(form_->btnOk->IsEnabled());
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 0);  // greyed, not cleared
    EXPECT_TRUE(form_->rgTipus->Button(0)->Checked());
    EXPECT_FALSE(form_->rgTipus->Button(0)->IsEnabled());
}

// choice is written to the store as Type and is also the index expected after the load, so a row
// needs no click on the group. coreIni is the complete expected file, not just the changed lines.
struct OkRow {
    const char* name;
    int choice;
    std::string coreIni;
};
void PrintTo(const OkRow& row, std::ostream* out) {
    *out << row.name;
}

class MainOkTest : public MainTest, public ::testing::WithParamInterface<OkRow> {};

TEST_P(MainOkTest, OkWritesCoreIniThenTheStoreThenCloses) {
    const OkRow& row = GetParam();
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"" + std::to_string(row.choice) + "\"\n");
    Show();
    EXPECT_EQ(form_->rgTipus->ItemIndex(), row.choice);
    std::string typed = Host() + "\\";  // stored exactly as typed, trailing separator included
    // Setting the text runs the folder check again, so the next line also shows that a folder with
    // a trailing backslash still leads to its Core.ini.
    form_->edKonyvtar->SetText(typed);
    EXPECT_TRUE(form_->btnOk->IsEnabled());
    ClickOk();
    EXPECT_EQ(errors_, Errors{});
    // A run where both writes succeed does not show which came first. The order is pinned by the
    // two tests after the rows: a failing Core.ini leaves the store alone, and a failing store
    // leaves Core.ini changed.
    EXPECT_EQ(ReadAll(CoreIni()), row.coreIni);
    EXPECT_EQ(store_.Text(),
              store_.Expected("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n" +
                              StoreLine("Path", typed) + "\"Type\"=\"" +
                              std::to_string(row.choice) + "\"\n"));
    EXPECT_FALSE(form_->IsShowing());
}

// Index 0 writes 3 and index 1 writes 5. The fixture's client line is 3 from the start, so in the
// Fps36 row the added server line is what shows that OK wrote. With -1 there is no rate to write
// and the file keeps its single key, while the store is still saved.
INSTANTIATE_TEST_SUITE_P(
    Rows, MainOkTest,
    ::testing::Values(OkRow{"Fps36", 0,
                            "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n"
                            "port=1\r\nnet_mdm_server_send_every=3\r\n"},
                      OkRow{"Fps60", 1,
                            "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\n"
                            "port=1\r\nnet_mdm_server_send_every=5\r\n"},
                      OkRow{"NoSelectionLeavesCoreIniAlone", -1,
                            "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\nport=1\r\n"}),
    [](const ::testing::TestParamInfo<OkRow>& info) { return info.param.name; });

TEST_F(MainTest, OkWithAFailingIniWriteLeavesTheStoreAndTheDialog) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    form_->btnOk->SetFocus();
    // Taken after the show, so that the later comparison covers the click alone. Both are read
    // while Core.ini still has its normal permissions.
    std::string stored = store_.Text(), ini = ReadAll(CoreIni());
    fs::permissions(CoreIni(), fs::perms::owner_read);
    if (WritableDespiteReadOnly(CoreIni()))
        GTEST_SKIP() << "this system lets the process write read-only files (Wine run as root)";
    ClickOk();
    // The message joins folder and file name with a backslash on every platform, whereas CoreIni()
    // uses a slash, so the text cannot be built from CoreIni().
    EXPECT_EQ(errors_, Errors{"Unable to write to " + Host() + "\\Core.ini."});
    EXPECT_EQ(ReadAll(CoreIni()), ini);
    // The store still holds the loaded values because the failure in Core.ini ends the OK handling
    // before anything is saved.
    EXPECT_EQ(store_.Text(), stored);
    EXPECT_TRUE(form_->IsShowing());
    // The presenter in SetUp expects the dialog to be disabled while the box is up; this is the
    // other half, that it is enabled again afterwards.
    EXPECT_TRUE(form_->IsEnabled());
    EXPECT_TRUE(form_->btnOk->IsEnabled());
    EXPECT_EQ(Focused(), form_->btnOk);  // back where it was before the box
}

TEST_F(MainTest, OkWithAFailingSaveKeepsTheCoreIniChange) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    store_.Write("REGEDIT4\n");  // another program removed the key meanwhile
    ClickOk();
    // One box, not two: the failure on Path ends the save before an error for Type could follow.
    // By then Core.ini has been written, and it is not put back, so the dialog stays open with the
    // two places out of step.
    EXPECT_EQ(errors_, Errors{"Failed to set data for 'Path'"});
    EXPECT_EQ(ReadAll(CoreIni()),
              "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nport=1\r\n"
              "net_mdm_server_send_every=5\r\n");
    EXPECT_EQ(store_.Text(), store_.Expected("REGEDIT4\n"));
    EXPECT_TRUE(form_->IsShowing());
}

class MainCloseTest : public MainTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MainCloseTest, CancelAndTheFrameWriteNothing) {
    bool byFrame = GetParam();
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    // Makes the dialog differ from what is stored. If closing saved after all, Type would turn
    // from 1 to 0 and Core.ini would gain a server key; without this change a wrongly saved Type
    // would go unnoticed.
    form_->rgTipus->SetItemIndex(0);
    std::string stored = store_.Text(), ini = ReadAll(CoreIni());
    if (byFrame)
        SimulateCloseBox(*form_);
    else
        SimulateClick(*form_->btnCancel);
    EXPECT_FALSE(form_->IsShowing());
    EXPECT_EQ(store_.Text(), stored);
    EXPECT_EQ(ReadAll(CoreIni()), ini);
    EXPECT_EQ(errors_, Errors{});
}

INSTANTIATE_TEST_SUITE_P(Ways, MainCloseTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WindowFrame" : "Cancel";
                         });

struct FocusRow {
    const char* name;
    // Written to the store as Type. With -1 no radio button is checked, and then the group is no
    // tab stop, even though it is enabled.
    int type;
    bool withCoreIni;
    std::vector<std::string> order;  // the first entry has the focus after the show
};
void PrintTo(const FocusRow& row, std::ostream* out) {
    *out << row.name;
}

class MainFocusTest : public MainTest, public ::testing::WithParamInterface<FocusRow> {};

TEST_P(MainFocusTest, TabOrderAndFirstFocus) {
    const FocusRow& row = GetParam();
    // Must happen before the show, whose folder check then disables OK and the group and so takes
    // both out of the tab order.
    if (!row.withCoreIni) fs::remove(CoreIni());
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"" + std::to_string(row.type) + "\"\n");
    Show();
    // The focus may arrive later than the activation Show waits for; reading it too early would
    // give "(none)".
    ASSERT_TRUE(application_->ProcessMessagesUntil([this] { return Focused() != nullptr; }));
    EXPECT_EQ(NameOf(Focused()), row.order.front());
    if (row.order.front() == "edKonyvtar") {
        EXPECT_EQ(form_->edKonyvtar->SelText(), Host());
    }
    // Both lists begin with the control that has the focus now. As many steps as there are stops
    // lead once round and back to it, so stops edKonyvtar and btnCancel give edKonyvtar,
    // btnCancel, edKonyvtar.
    std::vector<std::string> forward{row.order.front()}, backward{row.order.front()};
    for (std::size_t i = 0; i < row.order.size(); ++i) {
        SimulateKey(*form_, TKey::Tab);
        forward.push_back(NameOf(Focused()));
    }
    for (std::size_t i = 0; i < row.order.size(); ++i) {
        SimulateKey(*form_, TKey::BackTab);
        backward.push_back(NameOf(Focused()));
    }
    std::vector<std::string> expectedForward = row.order;
    expectedForward.push_back(row.order.front());
    EXPECT_EQ(forward, expectedForward);
    std::vector<std::string> expectedBackward{row.order.front()};
    // Going backwards the last stop comes first. For stops A, B, C the list is A, then C, B, A:
    // the start, followed by the whole order reversed.
    expectedBackward.insert(expectedBackward.end(), row.order.rbegin(), row.order.rend());
    EXPECT_EQ(backward, expectedBackward);
}

// The group counts as one stop, its checked button, which is why rgTipus_item1 stands for it with
// Type 1. The browse button appears in no row, as it does not take the focus.
INSTANTIATE_TEST_SUITE_P(
    Rows, MainFocusTest,
    ::testing::Values(FocusRow{"SelectionGroupEnabled",
                               1,
                               true,
                               {"rgTipus_item1", "edKonyvtar", "btnOk", "btnCancel"}},
                      FocusRow{"NoSelection", -1, true, {"edKonyvtar", "btnOk", "btnCancel"}},
                      FocusRow{"GroupAndOkDisabled", 0, false, {"edKonyvtar", "btnCancel"}}),
    [](const ::testing::TestParamInfo<FocusRow>& info) { return info.param.name; });

// Only the first activation and a Tab into the edit select its text: the focus given back after
// another window had the keyboard, after the error box or after a modal form leaves the caret
// and the selection as they were.
TEST_F(MainTest, TheFocusGivenBackKeepsTheCaretAndTheSelection) {
    fs::remove(CoreIni());  // the group disabled: the edit takes the first focus
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"0\"\n");
    Show();
    ASSERT_TRUE(application_->ProcessMessagesUntil([this] { return Focused() != nullptr; }));
    ASSERT_EQ(Focused(), form_->edKonyvtar);
    EXPECT_EQ(form_->edKonyvtar->SelText(), Host());
    // Drops the selection made by the first focus. From here on, an empty SelText means that the
    // focus came back without selecting, and a full one that it was treated as a fresh entry.
    SimulateKey(*form_, TKey::End);
    ASSERT_EQ(form_->edKonyvtar->SelText(), "");

    vorsilan::TForm other(TdlgMainForm);
    other.Show();
    ASSERT_TRUE(application_->ProcessMessagesUntil([&] { return other.Active(); }));
    form_->Activate();
    ASSERT_TRUE(application_->ProcessMessagesUntil([this] { return form_->Active(); }));
    EXPECT_EQ(Focused(), form_->edKonyvtar);
    EXPECT_EQ(form_->edKonyvtar->SelText(), "") << "after another window had the keyboard";

    // Guard turns an exception into the error box, here the recording presenter, so the focus goes
    // through a box without a real failure of the dialog.
    application_->Guard([] { throw vorsilan::Exception("Unable to write to x"); });
    // The exception's text has no full stop; the box shows it with one added.
    EXPECT_EQ(errors_, Errors{"Unable to write to x."});
    EXPECT_EQ(Focused(), form_->edKonyvtar);
    EXPECT_EQ(form_->edKonyvtar->SelText(), "") << "after the error box";

    // A selection stays as well: through the error box, and through a modal form over the dialog.
    form_->edKonyvtar->SelectAll();
    application_->Guard([] { throw vorsilan::Exception("Unable to write to x"); });
    EXPECT_EQ(form_->edKonyvtar->SelText(), Host()) << "after the error box";
    // Queued before ShowModal, which does not return until the form is closed; the call runs
    // inside the modal loop. Closing without a button's choice gives mrCancel.
    application_->QueueCall([&] { other.Close(); });
    EXPECT_EQ(other.ShowModal(), vorsilan::mrCancel);
    ASSERT_TRUE(application_->ProcessMessagesUntil([this] { return form_->Active(); }));
    EXPECT_EQ(Focused(), form_->edKonyvtar);
    EXPECT_EQ(form_->edKonyvtar->SelText(), Host()) << "after a modal form";

    // Clears the selection again, so that the full selection expected after the Tab round can have
    // come from nothing but entering the edit. With OK disabled, Tab goes straight to Cancel.
    SimulateKey(*form_, TKey::End);
    SimulateKey(*form_, TKey::Tab);
    EXPECT_EQ(Focused(), form_->btnCancel);
    SimulateKey(*form_, TKey::BackTab);
    EXPECT_EQ(form_->edKonyvtar->SelText(), Host()) << "a Tab into the edit selects its text";
}

TEST_F(MainTest, DisablingTheFocusedOkLeavesNoFocus) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    form_->btnOk->SetFocus();
    EXPECT_EQ(Focused(), form_->btnOk);
    form_->edKonyvtar->SetText(Host() + "x");  // as if the user had typed it elsewhere
    EXPECT_FALSE(form_->btnOk->IsEnabled());
    // The focus is dropped, not handed to a neighbour. The next Tab therefore starts from nowhere
    // and goes to the first stop.
    EXPECT_EQ(Focused(), nullptr);
    SimulateKey(*form_, TKey::Tab);
    EXPECT_EQ(Focused(), form_->edKonyvtar);  // the first stop, the group being disabled
}

TEST_F(MainTest, EscapeNeverClosesAndEnterOnlyClicksAFocusedButton) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    // OK is enabled throughout, as the folder has a Core.ini. If Enter fell through to it from
    // another control, the client key would change from 3 to 5 and the dialog would close; these
    // copies and the showing checks would catch it.
    std::string stored = store_.Text(), ini = ReadAll(CoreIni());
    // The casts are needed because the elements of a braced list must have one common type.
    // Button(1) is the checked radio button, since Type is 1.
    for (TWinControl* target : {static_cast<TWinControl*>(form_->rgTipus->Button(1)),
                                static_cast<TWinControl*>(form_->edKonyvtar)}) {
        SCOPED_TRACE(target->Name());
        target->SetFocus();
        EXPECT_EQ(Focused(), target);
        for (TKey key : {TKey::Escape, TKey::Return, TKey::Enter}) SimulateKey(*form_, key);
        EXPECT_TRUE(form_->IsShowing());
    }
    form_->ClearFocus();
    SimulateKey(*form_, TKey::Escape);  // at the window itself
    EXPECT_TRUE(form_->IsShowing());
    EXPECT_EQ(store_.Text(), stored);
    EXPECT_EQ(ReadAll(CoreIni()), ini);
    form_->btnCancel->SetFocus();
    SimulateKey(*form_, TKey::Return);
    EXPECT_FALSE(form_->IsShowing());
    EXPECT_EQ(ReadAll(CoreIni()), ini);
}

TEST_F(MainTest, SpaceClicksTheFocusedButton) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    form_->btnCancel->SetFocus();
    SimulateKey(*form_, TKey::Space);
    EXPECT_FALSE(form_->IsShowing());
}

TEST_F(MainTest, ResizingKeepsTheButtonsAnchored) {
    Show();
    const TRect label = form_->Label2->BoundsRect();
    form_->SetClientSize(520, 300);
    // Layout may follow the new size later, so the test waits for the bottom panel before it looks
    // at the rest: 300 - 33 = 267 is its top, and 267 - 3 = 264 that of the strip.
    EXPECT_TRUE(application_->ProcessMessagesUntil([this] {
        return form_->pnBottom->BoundsRect() == TRect{0, 267, 520, 33};
    })) << form_->pnBottom->BoundsRect().Top;
    EXPECT_EQ(form_->pnStrip->BoundsRect(), (TRect{0, 264, 520, 3}));
    EXPECT_EQ(form_->pnTop->BoundsRect(), (TRect{0, 0, 520, 264}));
    // The distance from the right edge stays as in the stored form: 298 - 125 - 81 = 92 for OK and
    // 298 - 209 - 81 = 8 for Cancel. The controls on the top panel keep their place and size.
    EXPECT_EQ(form_->btnOk->BoundsRect(), (TRect{520 - 92 - 81, 4, 81, 25}));
    EXPECT_EQ(form_->btnCancel->BoundsRect(), (TRect{520 - 8 - 81, 4, 81, 25}));
    EXPECT_EQ(form_->Label2->BoundsRect(), label);
    EXPECT_EQ(form_->edKonyvtar->BoundsRect(), (TRect{16, 36, 241, 21}));
    EXPECT_EQ(form_->SpeedButton1->BoundsRect(), (TRect{256, 36, 25, 25}));
    EXPECT_EQ(form_->rgTipus->BoundsRect(), (TRect{16, 72, 265, 37}));
    form_->SetClientSize(298, 171);
    auto moved = [this] { return form_->btnCancel->BoundsRect() == TRect{209, 4, 81, 25}; };
    EXPECT_TRUE(application_->ProcessMessagesUntil(moved));
    // Below its stored size the window does not go.
    form_->SetClientSize(200, 100);
    // Waiting for the width to be 298 would end at once, because it is 298 already. The messages
    // are processed instead, so that a wrongly accepted smaller size has had its chance to take
    // effect.
    application_->ProcessMessages();
    EXPECT_EQ(form_->ClientWidth(), 298);
    EXPECT_EQ(form_->ClientHeight(), 171);
}

struct BrowseRow {
    const char* name;
    bool confirm;
    // What the chooser puts into the folder it was handed; an empty string leaves that folder as
    // it is, which stands for confirming without picking another.
    std::string chosen;
    int checks;
    bool changed;
};
void PrintTo(const BrowseRow& row, std::ostream* out) {
    *out << row.name;
}

class MainBrowseTest : public MainTest, public ::testing::WithParamInterface<BrowseRow> {};

TEST_P(MainBrowseTest, BrowseRunsTheCheckOnceOrTwice) {
    const BrowseRow& row = GetParam();
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    std::string handedIn;
    // The chooser gets the folder by reference, as start and as result, and returns whether it was
    // confirmed. The Cancelled row changes the folder and still returns false, so the dialog has
    // to go by the return value and not by the changed text.
    vorsilan::SetDirectoryChooser([&](std::string& folder) {
        handedIn = folder;
        if (!row.chosen.empty()) folder = row.chosen;
        return row.confirm;
    });
    checks_ = 0;
    SimulateClick(*form_->SpeedButton1);
    EXPECT_EQ(handedIn, Host());
    // The button checks once by itself, confirmed or not. A different folder also changes the
    // edit's text, and that change brings the second check; confirming the same folder changes
    // nothing and stays at one.
    EXPECT_EQ(checks_, row.checks);
    EXPECT_EQ(form_->edKonyvtar->Text(), row.changed ? row.chosen : Host());
    EXPECT_EQ(form_->btnOk->IsEnabled(), !row.changed);
    EXPECT_NE(NameOf(Focused()), "SpeedButton1");  // the browse button never takes the focus
}

INSTANTIATE_TEST_SUITE_P(Rows, MainBrowseTest,
                         ::testing::Values(BrowseRow{"ConfirmedOtherFolder", true, "/", 2, true},
                                           BrowseRow{"ConfirmedSameFolder", true, "", 1, false},
                                           BrowseRow{"Cancelled", false, "/", 1, false}),
                         [](const ::testing::TestParamInfo<BrowseRow>& info) {
                             return info.param.name;
                         });

TEST_F(MainTest, RunEndsWithExitCodeZero) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    // Queued before Run, which does not return until the dialog is closed. There is no Show here,
    // because Run brings the form up itself.
    application_->QueueCall([this] { SimulateClick(*form_->btnCancel); });
    EXPECT_EQ(application_->Run(), 0);
    EXPECT_EQ(form_->edKonyvtar->Text(), Host());  // the show handler ran first
}

#ifdef _WIN32
// A standard user on Windows: the machine-wide key is refused, and the user's copy of it takes
// the choices, as Windows keeps them for a 32-bit program of its own. No error box comes up.
TEST_F(MainTest, AnAdministratorsReadOnlyKeyIsShownAndOkSavesToTheUsersCopy) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    std::string machine = store_.Text();
    store_.MakeReadOnly();
    Show();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(form_->edKonyvtar->Text(), Host());
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 1);
    EXPECT_EQ(checks_, 1);
    EXPECT_EQ(store_.UserCopyText(), "(no key)") << "showing writes nothing";
    ClickOk();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(ReadAll(CoreIni()),
              "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nport=1\r\n"
              "net_mdm_server_send_every=5\r\n");
    EXPECT_EQ(store_.Text(), machine) << "the administrator's values stay";
    // The copy gets both values, although neither was changed in the dialog. Its text is given
    // under the machine-wide key's name, so it can be compared in the same form as the key itself.
    EXPECT_EQ(store_.UserCopyText(),
              store_.Expected("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n" +
                              StoreLine("Path", Host()) + "\"Type\"=\"1\"\n"));
    EXPECT_FALSE(form_->IsShowing());
}

// Wine checks no rights on HKEY_LOCAL_MACHINE\Software itself, so the key a standard user may
// not create is played by one that an administrator shut to everyone: for a standard user the
// two are alike, a key that cannot be used (the platform tests lock a parent key as well).
TEST_F(MainTest, AKeyTheUserMayNotUseStartsWithTheDefaultsInTheUsersCopy) {
    StoreChoices(StoreLine("Path", dir_ / "elsewhere") + "\"Type\"=\"1\"\n");
    // An access of 0 gives no rights at all, not even to read, unlike MakeReadOnly in the test
    // before. So the stored folder "elsewhere" and Type 1 must not show up in the dialog.
    vorsilan::test::SetKeyAccess(HKEY_LOCAL_MACHINE, "Software\\Harvask", 0);
    Show();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(form_->edKonyvtar->Text(), "c:\\");
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 0);
    EXPECT_EQ(checks_, 1);
    // Here the show does write: with no usable key it creates the copy with the defaults. With a
    // key that can be read, as in the test before, showing leaves the copy absent.
    EXPECT_EQ(store_.UserCopyText(), store_.Expected(kDefaultStore));
    form_->edKonyvtar->SetText(Host());
    ClickOk();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(store_.UserCopyText(),
              store_.Expected("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n" +
                              StoreLine("Path", Host()) + "\"Type\"=\"0\"\n"));
    // Reading is allowed again first; with the key still shut, its text could not be compared.
    vorsilan::test::SetKeyAccess(HKEY_LOCAL_MACHINE, "Software\\Harvask", KEY_READ);
    EXPECT_EQ(store_.Text(),
              store_.Expected("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n" +
                              StoreLine("Path", dir_ / "elsewhere") + "\"Type\"=\"1\"\n"))
        << "the administrator's key stays as it was";
}

TEST_F(MainTest, TheUsersCopyWinsValueByValue) {
    StoreChoices(StoreLine("Path", dir_ / "elsewhere") + "\"Type\"=\"1\"\n");
    // The copy counts because the machine-wide key cannot be written. With a writable key it is
    // ignored, as the next test shows.
    store_.MakeReadOnly();
    store_.WriteUserCopy("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n" +
                         StoreLine("Path", Host()));
    Show();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(form_->edKonyvtar->Text(), Host());  // the copy's
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 1);     // the machine-wide key's
}

TEST_F(MainTest, AnElevatedRunSeesTheMachineKeyOnly) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"0\"\n");
    // Differs from the machine-wide key in both values, so that a single value taken from the copy
    // would show in the dialog.
    const std::string copy = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n" +
                             StoreLine("Path", dir_ / "elsewhere") + "\"Type\"=\"1\"\n";
    store_.WriteUserCopy(copy);
    Show();
    EXPECT_EQ(form_->edKonyvtar->Text(), Host());
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 0);
    form_->rgTipus->SetItemIndex(1);
    ClickOk();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(store_.Text(),
              store_.Expected("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n" +
                              StoreLine("Path", Host()) + "\"Type\"=\"1\"\n"));
    EXPECT_EQ(store_.UserCopyText(), store_.Expected(copy));
}

TEST_F(MainTest, NeitherPlaceUsableFailsAsBefore) {
    StoreChoices("\"Type\"=\"1\"\n");
    vorsilan::test::SetKeyAccess(HKEY_LOCAL_MACHINE, "Software\\Harvask", 0);
    store_.WriteUserCopy(
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n"
        "\"Type\"=\"1\"\n");
    // The copy can be read but not written, and the machine-wide key is shut. Both hold Type 1, so
    // index 0 further down shows that the load took nothing from either place.
    vorsilan::test::SetKeyAccess(HKEY_CURRENT_USER, vorsilan::test::UserCopyKey("Harvask"),
                                 KEY_READ);
    Show();
    EXPECT_EQ(errors_, Errors{"Failed to create key \\Software\\Harvask."});
    EXPECT_EQ(form_->edKonyvtar->Text(), "c:\\");
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 0);
    EXPECT_EQ(checks_, 0);
}

// The host reads Core.ini from the user's copy in the virtual store when its folder lies where
// Windows virtualizes files, and the folder check and OK follow it there.
class MainVirtualStoreTest : public MainTest {
protected:
    void SetUp() override {
        // First, because StoreChoices below needs the fixture's store. TearDown mirrors this and
        // calls the base last.
        MainTest::SetUp();
        std::string programFiles = Environment("ProgramFiles");
        std::string local = Environment("LOCALAPPDATA");
        ASSERT_FALSE(programFiles.empty());
        ASSERT_FALSE(local.empty());
        folder_ = programFiles + "\\VorsilanHost";
        // Drops the drive letter and its colon: C:\Program Files\VorsilanHost gives
        // ...\VirtualStore\Program Files\VorsilanHost. The variable must therefore start with a
        // drive letter.
        copyFolder_ = local + "\\VirtualStore" + folder_.substr(2);
        // These are real system folders outside the test's temporary one, so a run that was cut
        // short may have left files in them. A leftover copy would be preferred over the file the
        // test writes.
        fs::remove_all(folder_);
        fs::remove_all(copyFolder_);
        fs::create_directories(folder_);
        StoreChoices(StoreLine("Path", folder_) + "\"Type\"=\"1\"\n");
    }
    void TearDown() override {
        fs::remove_all(folder_);
        fs::remove_all(copyFolder_);
        MainTest::TearDown();
    }
    static std::string Environment(const char* name) {
        const char* value = std::getenv(name);
        // getenv gives null for a variable that is not set, from which a std::string must not be
        // built; empty text lets the assertions in SetUp report it.
        return value ? value : "";
    }
    std::string folder_, copyFolder_;
};

constexpr const char* kHostIni = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n";
constexpr const char* kSetIni =
    "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nnet_mdm_server_send_every=5\r\n";

TEST_F(MainVirtualStoreTest, TheUsersCopyIsWhatOkChanges) {
    WriteAll(folder_ + "\\Core.ini", kHostIni);
    WriteAll(copyFolder_ + "\\Core.ini", kHostIni);
    Show();
    EXPECT_TRUE(form_->btnOk->IsEnabled());
    ClickOk();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(ReadAll(copyFolder_ + "\\Core.ini"), kSetIni);
    // Had OK changed this file as well, both would hold 5. The host reads the copy, so the check
    // and the write must settle on the same one of the two.
    EXPECT_EQ(ReadAll(folder_ + "\\Core.ini"), kHostIni) << "the shadowed file is not touched";
}

TEST_F(MainVirtualStoreTest, ACopyAloneIsFoundAndWritten) {
    WriteAll(copyFolder_ + "\\Core.ini", kHostIni);
    Show();
    EXPECT_TRUE(form_->btnOk->IsEnabled());
    EXPECT_TRUE(form_->rgTipus->IsEnabled());
    ClickOk();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(ReadAll(copyFolder_ + "\\Core.ini"), kSetIni);
    // The program's folder exists but stays empty: finding the copy is enough to enable OK, and
    // saving creates no file beside it.
    EXPECT_EQ(ReadAll(folder_ + "\\Core.ini"), "(missing)");
}

TEST_F(MainVirtualStoreTest, AWritableFileWithoutACopyIsWrittenItself) {
    WriteAll(folder_ + "\\Core.ini", kHostIni);
    Show();
    ClickOk();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(ReadAll(folder_ + "\\Core.ini"), kSetIni);
    EXPECT_FALSE(fs::exists(copyFolder_)) << "no copy is made where none is needed";
}
#endif  // _WIN32

#ifndef _WIN32
// The store file, its text format and a Wine prefix's drives are the Linux build's stand-ins for
// the registry and for Windows drive letters; on Windows the system itself has them.
struct BadStoreRow {
    const char* name;
    std::string store;
    // The box expected at the start, or empty for none. MainNeitherFormatTest shares this type but
    // expects the same boxes for each of its rows, so it leaves this field empty and does not read
    // it.
    std::string error;
};
void PrintTo(const BadStoreRow& row, std::ostream* out) {
    *out << row.name;
}

class MainBadStoreTest : public MainTest, public ::testing::WithParamInterface<BadStoreRow> {};

// Whatever is wrong in the store, the dialog starts, says what it could not use, and the next
// save keeps every line it did not itself write.
TEST_P(MainBadStoreTest, BadStoreLinesAreReportedAndKept) {
    const BadStoreRow& row = GetParam();
    store_.Write(row.store);
    Show();
    EXPECT_EQ(errors_, row.error.empty() ? Errors{} : Errors{row.error});
    EXPECT_TRUE(form_->IsShowing());
    form_->edKonyvtar->SetText(Host());
    form_->rgTipus->SetItemIndex(1);
    ClickOk();
    // The same count as after the show, so OK itself raised no error, whatever the store was like
    // before.
    EXPECT_EQ(errors_.size(), row.error.empty() ? 0u : 1u);
    EXPECT_FALSE(form_->IsShowing());
    std::string saved = store_.Text();
    // Goes through the original store line by line, also when the last line has no line feed.
    // text, without trailing returns and spaces, decides whether a line is exempt, while the
    // search uses the untrimmed line, so its carriage return must have survived too.
    std::size_t start = 0;
    while (start < row.store.size()) {
        std::size_t end = row.store.find('\n', start);
        if (end == std::string::npos) end = row.store.size();
        std::string line = row.store.substr(start, end - start);
        start = end + 1;
        std::string text = line;
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
        // The save rewrites the last line of each of the two values it owns, understood or not.
        if (text == "\"Path\"=\"c:\\\\\"" || text == "\"Type\"=\"1\"" ||
            text == "\"Type\"=hex(7b):31,00" || text == "\"Type\"=\"1" ||
            text == "\"Type\"=hex(1):zz,00" || text == "\"Type\"=strange:01" ||
            text == "\"Type\"=\"x\"" || text == "\"Path\"=\"C:\\\\a\\nb\"" || text.empty())
            continue;
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    }
    std::string pathLine = StoreLine("Path", Host());
    // StoreLine ends in a bare line feed, while these stores end their lines with a carriage
    // return and a line feed; with the ending kept, the search could fail on the ending alone.
    pathLine.pop_back();
    EXPECT_NE(saved.find(pathLine), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"Type\"=\"1\""), std::string::npos) << saved;
}

const std::string kHead = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n";
const std::string kPath = "\"Path\"=\"c:\\\\\"\r\n";
const std::string kType = "\"Type\"=\"1\"\r\n";
// The message for an empty text, the same that an absent Type gives. Rows expect it where the line
// for Type cannot be understood: the load treats it as a value without text.
const std::string kNoNumber = "'' is not a valid integer value.";

// Damage in values the dialog does not ask for, Other and Bin, raises no box. An unknown type
// number is reported as a wrong type rather than as an empty number. Of two Type lines the later
// counts, which is why 'x' is complained about although "1" stands before it.
INSTANTIATE_TEST_SUITE_P(
    Rows, MainBadStoreTest,
    ::testing::Values(
        BadStoreRow{"UnterminatedString", kHead + kPath + "\"Type\"=\"1\r\n", kNoNumber},
        BadStoreRow{"BadEscape", kHead + kPath + kType + "\"Other\"=\"a\\qb\"\r\n", ""},
        BadStoreRow{"OddHexDigits", kHead + kPath + kType + "\"Bin\"=hex:0,1\r\n", ""},
        BadStoreRow{"NonHexDigits", kHead + kPath + "\"Type\"=hex(1):zz,00\r\n", kNoNumber},
        BadStoreRow{"UnknownDataForm", kHead + kPath + "\"Type\"=strange:01\r\n", kNoNumber},
        BadStoreRow{"UnknownTypeNumber", kHead + kPath + "\"Type\"=hex(7b):31,00\r\n",
                    "Invalid data type for 'Type'"},
        BadStoreRow{"KeyLineWithoutItsBracket",
                    "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Harvask\r\n" + kPath + kType,
                    ""},
        BadStoreRow{"WinesLineBreakEscape", kHead + "\"Path\"=\"C:\\\\a\\nb\"\r\n" + kType, ""},
        BadStoreRow{"ASecondLaterTypeLine", kHead + kPath + kType + "\"Type\"=\"x\"\r\n",
                    "'x' is not a valid integer value."}),
    [](const ::testing::TestParamInfo<BadStoreRow>& info) { return info.param.name; });

TEST_F(MainTest, AHostFolderInsideAWinePrefixIsFound) {
    std::string prefix = dir_ / "wine";
    fs::create_directories(prefix + "/drive_c/Games/GPL");
    fs::create_directories(prefix + "/dosdevices");
    // The link's target is relative to dosdevices, where the link lies, so it leads to drive_c in
    // the same prefix. The link is named in lower case, and the stored folder's "C:" must find it
    // nevertheless.
    fs::create_directory_symlink("../drive_c", prefix + "/dosdevices/c:");
    WriteAll(prefix + "/drive_c/Games/GPL/Core.ini", "[COMMUNICATIONS]\r\n");
    StoreChoices("\"Path\"=\"C:\\\\Games\\\\GPL\"\n\"Type\"=\"1\"\n");
    Show();
    EXPECT_EQ(form_->edKonyvtar->Text(), "C:\\Games\\GPL");
    EXPECT_TRUE(form_->btnOk->IsEnabled());
    ClickOk();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(ReadAll(prefix + "/drive_c/Games/GPL/Core.ini"),
              "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nnet_mdm_server_send_every=5\r\n");
    // The text is stored as typed, drive letter and all.
    EXPECT_NE(store_.Text().find("\"Path\"=\"C:\\\\Games\\\\GPL\""), std::string::npos);
}

// The real chooser on the Wine drive the folder text names: it shows and returns the drive's
// Windows form, as vorsilan.exe does under Wine, the drive root with its backslash.
class MainWineChooserTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        fs::create_directories(prefix_ + "/drive_c/Games/GPL/Host");
        fs::create_directories(prefix_ + "/dosdevices");
        fs::create_directory_symlink("../drive_c", prefix_ + "/dosdevices/c:");
        WriteAll(prefix_ + "/drive_c/Games/GPL/Core.ini", "[COMMUNICATIONS]\r\n");
    }

    // Clicks "..." while answer works the chooser; returns what it showed as it came up.
    std::string Browse(std::function<void(vorsilan::TSelectDirDlg&)> answer) {
        // The click below does not return until the chooser is closed, so the work on it is queued
        // beforehand and runs while it is open. If the form on top is not the chooser, the text
        // stays "(no chooser)" and the caller's comparison fails.
        std::string shown = "(no chooser)";
        application_->QueueCall([&] {
            auto* dialog = dynamic_cast<vorsilan::TSelectDirDlg*>(application_->ModalForm());
            if (!dialog) return;
            // Read before answer runs, since answer changes the selection and closes the chooser.
            // The result is the folder shown and the first entry of the list, as in "C:\Games\GPL
            // from C:\".
            shown = dialog->DirectoryName->Caption() + " from " +
                    dialog->DirectoryList->Items().front().Text;
            answer(*dialog);
        });
        SimulateClick(*form_->SpeedButton1);
        return shown;
    }

    // Must match the WINEPREFIX that the base fixture sets. It can use dir_ in its initializer
    // because the base part is constructed first.
    const std::string prefix_ = dir_ / "wine";
};

TEST_F(MainWineChooserTest, TheFirstRunsDriveRootComesBackAsTyped) {
    Show();
    ASSERT_EQ(form_->edKonyvtar->Text(), "c:\\");
    checks_ = 0;
    EXPECT_EQ(Browse([](vorsilan::TSelectDirDlg& chooser) {
                  chooser.DirectoryList->SetFocus();
                  SimulateKey(chooser, TKey::Return);
              }),
              "c:\\ from c:\\");
    EXPECT_EQ(form_->edKonyvtar->Text(), "c:\\");
    EXPECT_EQ(checks_, 1);  // the same text: no change event
    EXPECT_EQ(errors_, Errors{});
}

TEST_F(MainWineChooserTest, AFolderAndTheDriveRootPickedComeBackInTheWindowsForm) {
    StoreChoices("\"Path\"=\"C:\\\\Games\\\\GPL\"\n\"Type\"=\"1\"\n");
    Show();
    ASSERT_TRUE(form_->btnOk->IsEnabled());
    EXPECT_EQ(Browse([](vorsilan::TSelectDirDlg& chooser) {
                  // The entry after the selected one is the folder inside it: with GPL selected
                  // that is Host, the one subfolder SetUp makes there.
                  SimulateDoubleClick(*chooser.DirectoryList,
                                      chooser.DirectoryList->ItemIndex() + 1);
                  SimulateClick(*chooser.OKButton);
              }),
              "C:\\Games\\GPL from C:\\");
    EXPECT_EQ(form_->edKonyvtar->Text(), "C:\\Games\\GPL\\Host");
    // Host holds no Core.ini, so the check that follows the new text disables OK until the drive's
    // root is picked below.
    EXPECT_FALSE(form_->btnOk->IsEnabled());

    // The drive picked in "Drives:" gives its root; its Core.ini is found and written there.
    WriteAll(prefix_ + "/drive_c/Core.ini", "[COMMUNICATIONS]\r\n");
    EXPECT_EQ(Browse([](vorsilan::TSelectDirDlg& chooser) {
                  // The position of "c:" is looked up because the list may hold other drives, in
                  // numbers that depend on the system.
                  const std::vector<std::string>& drives = chooser.DriveList->Items();
                  auto c = std::find(drives.begin(), drives.end(), "c:");
                  ASSERT_NE(c, drives.end());
                  SimulateSelect(*chooser.DriveList, static_cast<int>(c - drives.begin()));
                  SimulateClick(*chooser.OKButton);
              }),
              "C:\\Games\\GPL\\Host from C:\\");
    EXPECT_EQ(form_->edKonyvtar->Text(), "C:\\");
    EXPECT_TRUE(form_->btnOk->IsEnabled());
    ClickOk();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(ReadAll(prefix_ + "/drive_c/Core.ini"),
              "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nnet_mdm_server_send_every=5\r\n");
    EXPECT_NE(store_.Text().find("\"Path\"=\"C:\\\\\""), std::string::npos);
}

class MainNeitherFormatTest : public MainTest, public ::testing::WithParamInterface<BadStoreRow> {};

// regedit imports nothing from such a file, and we never rewrite it: the dialog reports the key
// it cannot create, then the value it cannot set, and the file stays as it was.
TEST_P(MainNeitherFormatTest, AStoreInNeitherFormatIsReportedAndKept) {
    const std::string& store = GetParam().store;
    // Written to the file as raw bytes, not through store_, so that the comparison at the end
    // shows that not a byte has changed.
    WriteAll(StorePath(), store);
    Show();
    EXPECT_EQ(errors_, Errors{"Failed to create key \\Software\\Harvask."});
    EXPECT_EQ(form_->edKonyvtar->Text(), "c:\\");
    form_->edKonyvtar->SetText(Host());
    ClickOk();
    // The first box is from the show and the second from OK. The store's failure keeps the dialog
    // open, as in OkWithAFailingSaveKeepsTheCoreIniChange.
    EXPECT_EQ(errors_, (Errors{"Failed to create key \\Software\\Harvask.",
                               "Failed to set data for 'Path'"}));
    EXPECT_TRUE(form_->IsShowing());
    EXPECT_EQ(ReadAll(StorePath()), store);
}

// A well-formed section, so that what stands before or after it is the sole reason for a row's
// file to be refused.
const std::string kKeyAndType = "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n\"Type\"=\"1\"\r\n";

// Each row spoils one thing: text before the signature, no signature, a changed one, or a byte
// order mark before it. In the last, the added "x" makes the number of bytes odd, so the final
// two-byte unit is incomplete.
INSTANTIATE_TEST_SUITE_P(
    Rows, MainNeitherFormatTest,
    ::testing::Values(
        BadStoreRow{"StrayTextBeforeRegedit4", "stray text\r\nREGEDIT4\r\n\r\n" + kKeyAndType, ""},
        BadStoreRow{"NoSignature", kKeyAndType, ""},
        BadStoreRow{"Regedit4WithASpace", "REGEDIT 4\r\n\r\n" + kKeyAndType, ""},
        BadStoreRow{"Utf8ByteOrderMark", "\xEF\xBB\xBFREGEDIT4\r\n\r\n" + kKeyAndType, ""},
        BadStoreRow{
            "Utf16CutInHalfACharacter",
            Regedit5Bytes("Windows Registry Editor Version 5.00\r\n\r\n" + kKeyAndType) + "x", ""}),
    [](const ::testing::TestParamInfo<BadStoreRow>& info) { return info.param.name; });

struct ExportRow {
    const char* name;
    std::string folder;  // UTF-8
    // The file's bytes as they lie on disk, in the encoding of the row's export. folder is the
    // same name in UTF-8, which the edit must show whatever the encoding was.
    std::string store;
    bool unicodeAfter;  // the save leaves a 5.00 file
};
void PrintTo(const ExportRow& row, std::ostream* out) {
    *out << row.name;
}

class MainExportTest : public MainTest, public ::testing::WithParamInterface<ExportRow> {};

TEST_P(MainExportTest, RegeditExportsLoadAndSaveExactly) {
    const ExportRow& row = GetParam();
    // The store names the folder relative to the test's own, where it holds a Core.ini.
    WriteAll(dir_ / (row.folder + "/Core.ini"), "[COMMUNICATIONS]\r\n");
    WriteAll(StorePath(), row.store);
    Show();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(form_->edKonyvtar->Text(), row.folder);
    EXPECT_TRUE(form_->btnOk->IsEnabled());
    form_->rgTipus->SetItemIndex(1);
    ClickOk();
    EXPECT_EQ(errors_, Errors{});
    // The folder goes in without escaping, so the rows' names must hold no backslash or quote.
    const std::string values = "\"Path\"=\"" + row.folder + "\"\r\n\"Type\"=\"1\"\r\n";
    const std::string key = "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n";
    EXPECT_EQ(ReadAll(StorePath()),
              row.unicodeAfter
                  ? Regedit5Bytes("Windows Registry Editor Version 5.00\r\n\r\n" + key + values)
                  : "REGEDIT4\r\n\r\n" + key + values);
}

// The folder names in UTF-8. The Windows-1252 row writes the same Latin name with the single byte
// FC where this one has C3 BC, so a wrong choice of encoding would show in the edit and miss the
// folder on disk.
const std::string kLatin = "J\xC3\xBCrgen";
const std::string kCyrillic = "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B";
const std::string kCjk = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
// Type is 0 here, and the test selects 1 before OK, so an export that was left unsaved would not
// match the expected file.
std::string ExportLines(const std::string& folder) {
    return "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n\"Path\"=\"" + folder +
           "\"\r\n\"Type\"=\"0\"\r\n";
}

// Wine's REGEDIT4 export is in Windows-1252, stores written before in UTF-8; a save with
// non-ASCII text makes either a 5.00 file, which every regedit reads exactly.
INSTANTIATE_TEST_SUITE_P(
    Rows, MainExportTest,
    ::testing::Values(
        ExportRow{"Regedit4InWindows1252", kLatin, "REGEDIT4\r\n\r\n" + ExportLines("J\xFCrgen"),
                  true},
        ExportRow{"Regedit4InUtf8AsStoredBefore", kCyrillic,
                  "REGEDIT4\r\n\r\n" + ExportLines(kCyrillic), true},
        ExportRow{"Regedit4Ascii", "GPL", "REGEDIT4\r\n\r\n" + ExportLines("GPL"), false},
        ExportRow{"Regedit5RegeditsDefault", kCjk,
                  Regedit5Bytes("Windows Registry Editor Version 5.00\r\n\r\n" + ExportLines(kCjk)),
                  true}),
    [](const ::testing::TestParamInfo<ExportRow>& info) { return info.param.name; });

// The file test and the write find Core.ini in another letter case, as the host under Wine does,
// and never put a second spelling beside it.
TEST_F(MainTest, AFolderHoldingOnlyAnUpperCaseCoreIniIsEditedInPlace) {
    fs::rename(CoreIni(), Host() + "/CORE.INI");
    const std::string typed = dir_ / "HOST";  // the folder itself in another case, too
    StoreChoices(StoreLine("Path", typed) + "\"Type\"=\"1\"\n");
    Show();
    EXPECT_EQ(form_->edKonyvtar->Text(), typed);
    EXPECT_TRUE(form_->btnOk->IsEnabled());
    EXPECT_TRUE(form_->rgTipus->IsEnabled());
    ClickOk();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(ReadAll(Host() + "/CORE.INI"),
              "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nport=1\r\n"
              "net_mdm_server_send_every=5\r\n");
    // The folder's whole listing is compared, so a Core.ini created next to CORE.INI would fail
    // the test even if the right file had been changed as well.
    EXPECT_EQ(vorsilan::test::TempFolder::EntriesOf(Host()), std::vector<std::string>{"CORE.INI"});
    // symlink_status does not follow links, so this also rules out a link named HOST and not just
    // a second folder.
    EXPECT_FALSE(fs::exists(fs::symlink_status(typed)));
    EXPECT_NE(ReadAll(StorePath()).find(StoreLine("Path", typed)), std::string::npos);  // as typed
    EXPECT_FALSE(form_->IsShowing());
}
#endif  // _WIN32

}  // namespace
