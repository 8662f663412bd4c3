// OK, Cancel and the window frame: what OK writes to Core.ini and the store, in which order, and
// what a failure of either leaves; what closing without OK leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FrameRates.h"
#include "MainFixture.h"
#include "support/ui/TestHooks.h"

namespace dialog_test {
namespace {

// The pairs the host reads, in the radio group's order: what OK writes and the Type it stores
// come from this table, so that a change to it is a change of the program's output.
TEST(FrameRates, AreThePairsTheHostReads) {
    std::vector<std::pair<std::string_view, std::string_view>> rates;
    for (const TFrameRate& rate : kFrameRates) rates.emplace_back(rate.Caption, rate.SendEvery);
    EXPECT_EQ(rates, (decltype(rates){{"36 FPS", "3"}, {"60 FPS", "5"}}));
}

struct OkRow {
    std::string name;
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
    form_->edKonyvtar->SetText(typed);
    EXPECT_TRUE(form_->btnOk->IsEnabled());
    ClickOk();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(ReadAll(CoreIni()), row.coreIni);
    EXPECT_EQ(store_.Text(),
              store_.Expected("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n" +
                              StoreLine("Path", typed) + "\"Type\"=\"" +
                              std::to_string(row.choice) + "\"\n"));
    EXPECT_FALSE(form_->IsShowing());
}

// OK with each frame rate of the table: the fixture's Core.ini with the client key set in its
// line and the server key added at the section's end, both to the rate's value; and with none.
std::vector<OkRow> OkRows() {
    std::vector<OkRow> rows;
    for (int choice = 0; choice < std::ssize(kFrameRates); ++choice) {
        const std::string caption(kFrameRates[choice].Caption),
            value(kFrameRates[choice].SendEvery);
        rows.push_back({"Fps" + caption.substr(0, caption.find(' ')), choice,  // "36 FPS": Fps36
                        "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=" + value +
                            "\r\nport=1\r\nnet_mdm_server_send_every=" + value + "\r\n"});
    }
    rows.push_back({"NoSelectionLeavesCoreIniAlone", -1,
                    "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\nport=1\r\n"});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Rows, MainOkTest, ::testing::ValuesIn(OkRows()),
                         [](const ::testing::TestParamInfo<OkRow>& info) {
                             return info.param.name;
                         });

TEST_F(MainTest, OkWithAFailingIniWriteLeavesTheStoreAndTheDialog) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    form_->btnOk->SetFocus();
    std::string stored = store_.Text(), ini = ReadAll(CoreIni());
    fs::permissions(CoreIni(), fs::perms::owner_read);
    if (WritableDespiteReadOnly(CoreIni()))
        GTEST_SKIP() << "this system lets the process write read-only files (Wine run as root)";
    ClickOk();
    EXPECT_EQ(errors_, Errors{"Unable to write to " + Host() + "\\Core.ini."});
    EXPECT_EQ(ReadAll(CoreIni()), ini);
    EXPECT_EQ(store_.Text(), stored);
    EXPECT_TRUE(form_->IsShowing());
    EXPECT_TRUE(form_->IsEnabled());
    EXPECT_TRUE(form_->btnOk->IsEnabled());
    EXPECT_EQ(Focused(), form_->btnOk);  // back where it was before the box
}

TEST_F(MainTest, OkWithAFailingSaveKeepsTheCoreIniChange) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    store_.Write("REGEDIT4\n");  // another program removed the key meanwhile
    ClickOk();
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

#ifdef _WIN32
// The host reads Core.ini from the user's copy in the virtual store when its folder lies where
// Windows virtualizes files, and the folder check and OK follow it there.
class MainVirtualStoreTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        std::string programFiles = Environment("ProgramFiles");
        std::string local = Environment("LOCALAPPDATA");
        ASSERT_FALSE(programFiles.empty());
        ASSERT_FALSE(local.empty());
        folder_ = programFiles + "\\VorsilanHost";
        copyFolder_ = local + "\\VirtualStore" + folder_.substr(2);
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

}  // namespace
}  // namespace dialog_test
