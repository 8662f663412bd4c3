// The folder check as the folder text changes, the browse button and the chooser it opens, and
// the host folders the check finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MainFixture.h"
#include "support/ui/TestHooks.h"

namespace dialog_test {
namespace {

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
    SimulateKey(*form_, TKey::End);
    SimulateKey(*form_, TKey::Backspace);  // a user edit checks too
    EXPECT_EQ(checks_, expectedChecks + 1);
    EXPECT_FALSE(form_->btnOk->IsEnabled());
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 0);  // greyed, not cleared
    EXPECT_TRUE(form_->rgTipus->Button(0)->Checked());
    EXPECT_FALSE(form_->rgTipus->Button(0)->IsEnabled());
}

struct BrowseRow {
    const char* name;
    bool confirm;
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
    vorsilan::SetDirectoryChooser([&](std::string& folder) {
        handedIn = folder;
        if (!row.chosen.empty()) folder = row.chosen;
        return row.confirm;
    });
    checks_ = 0;
    SimulateClick(*form_->SpeedButton1);
    EXPECT_EQ(handedIn, Host());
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

#ifndef _WIN32
TEST_F(MainTest, AHostFolderInsideAWinePrefixIsFound) {
    std::string prefix = dir_ / "wine";
    fs::create_directories(prefix + "/drive_c/Games/GPL");
    fs::create_directories(prefix + "/dosdevices");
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
        std::string shown = "(no chooser)";
        vorsilan::CallFromTheLoop([&] {
            auto* dialog = dynamic_cast<vorsilan::TSelectDirDlg*>(application_->ModalForm());
            if (!dialog) return;
            shown = dialog->DirectoryName->Caption() + " from " +
                    dialog->DirectoryList->Items().front().Text;
            answer(*dialog);
        });
        SimulateClick(*form_->SpeedButton1);
        return shown;
    }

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
                  SimulateDoubleClick(*chooser.DirectoryList,
                                      chooser.DirectoryList->ItemIndex() + 1);
                  SimulateClick(*chooser.OKButton);
              }),
              "C:\\Games\\GPL from C:\\");
    EXPECT_EQ(form_->edKonyvtar->Text(), "C:\\Games\\GPL\\Host");
    EXPECT_FALSE(form_->btnOk->IsEnabled());

    // The drive picked in "Drives:" gives its root; its Core.ini is found and written there.
    WriteAll(prefix_ + "/drive_c/Core.ini", "[COMMUNICATIONS]\r\n");
    EXPECT_EQ(Browse([](vorsilan::TSelectDirDlg& chooser) {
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
    EXPECT_EQ(vorsilan::test::TempFolder::EntriesOf(Host()), std::vector<std::string>{"CORE.INI"});
    EXPECT_FALSE(fs::exists(fs::symlink_status(typed)));
    EXPECT_NE(ReadAll(StorePath()).find(StoreLine("Path", typed)), std::string::npos);  // as typed
    EXPECT_FALSE(form_->IsShowing());
}
#endif  // _WIN32

}  // namespace
}  // namespace dialog_test
