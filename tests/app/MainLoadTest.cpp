// The start: the stored choices the dialog shows, and what it does with a store it cannot use.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "MainFixture.h"
#include "support/ui/TestHooks.h"
#ifndef _WIN32
#include "support/platform/TestHooks.h"
#endif

namespace dialog_test {
namespace {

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

struct LoadRow {
    const char* name;
    std::string typeLine;
    int index;
    std::string error;
};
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
    EXPECT_EQ(checks_, row.error.empty() ? 1 : 0);
    EXPECT_EQ(form_->btnOk->IsEnabled(), !row.error.empty());
    EXPECT_EQ(form_->rgTipus->IsEnabled(), !row.error.empty());
    EXPECT_EQ(store_.Text(), stored);  // loading writes nothing
}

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
    WriteAll(dir_ / "%HOME%/Core.ini", "");
    StoreChoices("\"Path\"=hex(2):25,48,4f,4d,45,25,00\n\"Type\"=\"1\"\n");
    Show();
    EXPECT_EQ(form_->edKonyvtar->Text(), "%HOME%");
    EXPECT_TRUE(form_->btnOk->IsEnabled());
    ClickOk();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(store_.Text(), store_.Expected("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n"
                                             "\"Path\"=\"%HOME%\"\n\"Type\"=\"1\"\n"));
    EXPECT_EQ(ReadAll(dir_ / "%HOME%/Core.ini"),
              "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nnet_mdm_server_send_every=5\r\n");
}

TEST_F(MainTest, AFailedLoadSkipsTheCheckForTheWholeRun) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"one\"\n");
    Show();
    EXPECT_EQ(errors_, Errors{"'one' is not a valid integer value."});
    EXPECT_EQ(form_->edKonyvtar->Text(), Host());
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 0);
    form_->edKonyvtar->SetFocus();
    SimulateKey(*form_, TKey::End);
    SimulateTyping(*form_, "zzz");  // no longer names a folder with Core.ini
    EXPECT_EQ(form_->edKonyvtar->Text(), Host() + "zzz");
    EXPECT_EQ(checks_, 0);
    EXPECT_TRUE(form_->btnOk->IsEnabled());
    vorsilan::SetDirectoryChooser([](std::string&) { return false; });
    SimulateClick(*form_->SpeedButton1);  // the browse button still checks
    EXPECT_EQ(checks_, 1);
    EXPECT_FALSE(form_->btnOk->IsEnabled());
    EXPECT_FALSE(form_->rgTipus->IsEnabled());
}

#ifndef _WIN32
// On Windows a read-only key is a standard user's lot and is read, not refused
// (MainStoreTest.cpp).
TEST_F(MainTest, AStoreThatCannotBeWrittenFailsTheLoad) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    std::string stored = store_.Text();
    if (!store_.CanMakeReadOnly()) GTEST_SKIP() << "no read-only store here";
    store_.MakeReadOnly();
    Show();
    // Without full access the key counts as absent, and it cannot be created either.
    EXPECT_EQ(errors_, Errors{"Failed to create key \\Software\\Harvask."});
    EXPECT_EQ(form_->edKonyvtar->Text(), "c:\\");
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 0);
    EXPECT_EQ(checks_, 0);
    EXPECT_TRUE(form_->btnOk->IsEnabled());
    EXPECT_EQ(store_.Text(), stored);
}
#endif

}  // namespace
}  // namespace dialog_test
