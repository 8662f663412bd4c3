// The store the choices are kept in: on Windows the registry key and the user's copy a standard
// user is given; on Linux the store file, a stand-in for the registry, whatever is wrong in it,
// and regedit's exports of it.
#include <gtest/gtest.h>

#include <string>

#include "MainFixture.h"

namespace dialog_test {
namespace {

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
    vorsilan::test::SetKeyAccess(HKEY_LOCAL_MACHINE, "Software\\Harvask", 0);
    Show();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(form_->edKonyvtar->Text(), "c:\\");
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 0);
    EXPECT_EQ(checks_, 1);
    EXPECT_EQ(store_.UserCopyText(), store_.Expected(kDefaultStore));
    form_->edKonyvtar->SetText(Host());
    ClickOk();
    EXPECT_EQ(errors_, Errors{});
    EXPECT_EQ(store_.UserCopyText(),
              store_.Expected("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n" +
                              StoreLine("Path", Host()) + "\"Type\"=\"0\"\n"));
    vorsilan::test::SetKeyAccess(HKEY_LOCAL_MACHINE, "Software\\Harvask", KEY_READ);
    EXPECT_EQ(store_.Text(),
              store_.Expected("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n" +
                              StoreLine("Path", dir_ / "elsewhere") + "\"Type\"=\"1\"\n"))
        << "the administrator's key stays as it was";
}

TEST_F(MainTest, TheUsersCopyWinsValueByValue) {
    StoreChoices(StoreLine("Path", dir_ / "elsewhere") + "\"Type\"=\"1\"\n");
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
    vorsilan::test::SetKeyAccess(HKEY_CURRENT_USER, vorsilan::test::UserCopyKey("Harvask"),
                                 KEY_READ);
    Show();
    EXPECT_EQ(errors_, Errors{"Failed to create key \\Software\\Harvask."});
    EXPECT_EQ(form_->edKonyvtar->Text(), "c:\\");
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 0);
    EXPECT_EQ(checks_, 0);
}
#endif  // _WIN32

#ifndef _WIN32
struct BadStoreRow {
    const char* name;
    std::string store;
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
    EXPECT_EQ(errors_.size(), row.error.empty() ? 0u : 1u);
    EXPECT_FALSE(form_->IsShowing());
    std::string saved = store_.Text();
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
    pathLine.pop_back();
    EXPECT_NE(saved.find(pathLine), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"Type\"=\"1\""), std::string::npos) << saved;
}

const std::string kHead = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n";
const std::string kPath = "\"Path\"=\"c:\\\\\"\r\n";
const std::string kType = "\"Type\"=\"1\"\r\n";
const std::string kNoNumber = "'' is not a valid integer value.";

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

class MainNeitherFormatTest : public MainTest, public ::testing::WithParamInterface<BadStoreRow> {};

// regedit imports nothing from such a file, and we never rewrite it: the dialog reports the key
// it cannot create, then the value it cannot set, and the file stays as it was.
TEST_P(MainNeitherFormatTest, AStoreInNeitherFormatIsReportedAndKept) {
    const std::string& store = GetParam().store;
    WriteAll(StorePath(), store);
    Show();
    EXPECT_EQ(errors_, Errors{"Failed to create key \\Software\\Harvask."});
    EXPECT_EQ(form_->edKonyvtar->Text(), "c:\\");
    form_->edKonyvtar->SetText(Host());
    ClickOk();
    EXPECT_EQ(errors_, (Errors{"Failed to create key \\Software\\Harvask.",
                               "Failed to set data for 'Path'"}));
    EXPECT_TRUE(form_->IsShowing());
    EXPECT_EQ(ReadAll(StorePath()), store);
}

const std::string kKeyAndType = "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n\"Type\"=\"1\"\r\n";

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
    const std::string values = "\"Path\"=\"" + row.folder + "\"\r\n\"Type\"=\"1\"\r\n";
    const std::string key = "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n";
    EXPECT_EQ(ReadAll(StorePath()),
              row.unicodeAfter
                  ? Regedit5Bytes("Windows Registry Editor Version 5.00\r\n\r\n" + key + values)
                  : "REGEDIT4\r\n\r\n" + key + values);
}

const std::string kLatin = "J\xC3\xBCrgen";
const std::string kCyrillic = "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B";
const std::string kCjk = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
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
#endif  // _WIN32

}  // namespace
}  // namespace dialog_test
