// The Windows registry accessor as a standard user meets it: the machine-wide key refused, the
// user's copy of it where Windows keeps one for a 32-bit program. Wine checks a key's rights
// while its wineserver runs, so the keys are made read-only here as an administrator would.
#include <gtest/gtest.h>

#include <string>

#include "platform/Exception.h"
#include "platform/Registry.h"
#include "support/CodePage.h"
#include "support/ErrorText.h"
#include "support/KeyAccess.h"
#include "support/Utf16.h"

namespace vorsilan {
namespace {

using test::ErrorText;
using test::KeyText;
using test::kNoError;
using test::MakeKey;
using test::SetKeyAccess;

constexpr const char* kParent = "Software\\VorsilanVirtualization";
constexpr const char* kMachine = "Software\\VorsilanVirtualization\\Harvask";
constexpr const char* kKey = "\\Software\\VorsilanVirtualization\\Harvask";
const std::string kCopy = test::UserCopyKey("VorsilanVirtualization\\Harvask");

class RegistryVirtualization : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean() {
        test::RemoveKey(HKEY_LOCAL_MACHINE, kParent);
        test::RemoveKey(HKEY_CURRENT_USER, test::UserCopyKey("VorsilanVirtualization"));
    }
    static TRegistry& Machine(TRegistry& registry) {
        registry.SetRootKey(RootKey::LocalMachine);
        return registry;
    }
    static std::string Machine(const char* name) {
        return KeyText(HKEY_LOCAL_MACHINE, kMachine, name);
    }
    static std::string Copy(const char* name) { return KeyText(HKEY_CURRENT_USER, kCopy, name); }
};

TEST_F(RegistryVirtualization, WithFullAccessTheMachineKeyIsTheOnlyOne) {
    // An elevated run: a copy left by a standard user's run is not seen, nor written.
    ASSERT_TRUE(MakeKey(HKEY_LOCAL_MACHINE, kMachine, "Path", "machine"));
    ASSERT_TRUE(MakeKey(HKEY_CURRENT_USER, kCopy, "Type", "1"));
    TRegistry registry;
    ASSERT_TRUE(Machine(registry).KeyExists(kKey));
    ASSERT_TRUE(registry.OpenKey(kKey));
    EXPECT_EQ(registry.ReadString("Path"), "machine");
    EXPECT_EQ(registry.ReadString("Type"), "");
    registry.WriteString("Path", "new");
    EXPECT_EQ(Machine("Path"), "new");
    EXPECT_EQ(Copy("Path"), "(none)");
}

TEST_F(RegistryVirtualization, AReadOnlyMachineKeyIsReadAndTheCopyTakesTheWrites) {
    ASSERT_TRUE(MakeKey(HKEY_LOCAL_MACHINE, kMachine, "Path", "machine"));
    ASSERT_TRUE(MakeKey(HKEY_LOCAL_MACHINE, kMachine, "Type", "1"));
    ASSERT_TRUE(SetKeyAccess(HKEY_LOCAL_MACHINE, kMachine, KEY_READ));
    TRegistry registry;
    EXPECT_TRUE(Machine(registry).KeyExists(kKey)) << "an administrator's key is found";
    ASSERT_TRUE(registry.OpenKey(kKey));
    EXPECT_EQ(registry.ReadString("Path"), "machine");
    EXPECT_EQ(Copy("Path"), "(none)") << "reading makes no copy";
    registry.WriteString("Path", "mine");
    EXPECT_EQ(registry.ReadString("Path"), "mine");
    EXPECT_EQ(registry.ReadString("Type"), "1") << "a value the copy lacks is the machine's";
    EXPECT_EQ(Copy("Path"), "mine");
    EXPECT_EQ(Machine("Path"), "machine");

    TRegistry next;  // the next start reads the copy first
    ASSERT_TRUE(Machine(next).OpenKey(kKey));
    EXPECT_EQ(next.ReadString("Path"), "mine");
}

TEST_F(RegistryVirtualization, AKeyThatMayNotBeCreatedIsCreatedAsTheCopy) {
    ASSERT_TRUE(MakeKey(HKEY_LOCAL_MACHINE, kParent));
    ASSERT_TRUE(SetKeyAccess(HKEY_LOCAL_MACHINE, kParent, KEY_READ));
    TRegistry registry;
    EXPECT_FALSE(Machine(registry).KeyExists(kKey));
    EXPECT_FALSE(registry.OpenKey(kKey));
    EXPECT_EQ(ErrorText([&] { registry.CreateKey(kKey); }), kNoError);
    EXPECT_TRUE(test::KeyFound(HKEY_CURRENT_USER, kCopy)) << "the copy exists";
    EXPECT_FALSE(test::KeyFound(HKEY_LOCAL_MACHINE, kMachine)) << "no machine-wide key was made";
    EXPECT_TRUE(registry.KeyExists(kKey));
    ASSERT_TRUE(registry.OpenKey(kKey));
    registry.WriteString("Path", "c:\\");
    EXPECT_EQ(Copy("Path"), "c:\\");
}

// Where neither place may be written, the accessor fails as it always has.
struct RefusedRow {
    const char* name;
    bool machineKey;   // the machine-wide key exists, readable; else its parent refuses it
    DWORD copyAccess;  // the copy exists with these rights for everyone
    bool keyExists;
    std::string createError, writeError;
};
void PrintTo(const RefusedRow& row, std::ostream* out) {
    *out << row.name;
}

class RegistryRefused : public RegistryVirtualization,
                        public ::testing::WithParamInterface<RefusedRow> {};

TEST_P(RegistryRefused, BothPlacesRefusedFailAsBefore) {
    const RefusedRow& row = GetParam();
    if (row.machineKey) {
        ASSERT_TRUE(MakeKey(HKEY_LOCAL_MACHINE, kMachine, "Path", "machine"));
        ASSERT_TRUE(SetKeyAccess(HKEY_LOCAL_MACHINE, kMachine, KEY_READ));
    } else {
        ASSERT_TRUE(MakeKey(HKEY_LOCAL_MACHINE, kParent));
        ASSERT_TRUE(SetKeyAccess(HKEY_LOCAL_MACHINE, kParent, KEY_READ));
    }
    ASSERT_TRUE(MakeKey(HKEY_CURRENT_USER, kCopy, "Type", "0"));
    ASSERT_TRUE(SetKeyAccess(HKEY_CURRENT_USER, kCopy, row.copyAccess));
    TRegistry registry;
    EXPECT_EQ(Machine(registry).KeyExists(kKey), row.keyExists);
    EXPECT_EQ(ErrorText([&] { registry.CreateKey(kKey); }), row.createError);
    registry.OpenKey(kKey);
    EXPECT_EQ(ErrorText([&] { registry.WriteString("Path", "x"); }), row.writeError);
    EXPECT_EQ(Copy("Path"), "(none)");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RegistryRefused,
    ::testing::Values(
        RefusedRow{"ReadOnlyCopyOfAMissingKey", false, KEY_READ, false,
                   "Failed to create key " + std::string(kKey), "Failed to set data for 'Path'"},
        RefusedRow{"ReadOnlyCopyOfAReadableKey", true, KEY_READ, true,
                   "Failed to create key " + std::string(kKey), "Failed to set data for 'Path'"},
        RefusedRow{"UnreadableCopyOfAMissingKey", false, 0, false,
                   "Failed to create key " + std::string(kKey), "Failed to set data for 'Path'"}),
    [](const ::testing::TestParamInfo<RefusedRow>& info) { return info.param.name; });

// A value as stored: its type and its bytes, read through the ...W calls.
std::string StoredValue(HKEY root, const std::string& path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE | test::ViewOf(root), &key) !=
        ERROR_SUCCESS)
        return "(no key)";
    BYTE data[1024];
    DWORD size = sizeof data, type = REG_NONE;
    LONG status = RegQueryValueExW(key, test::WideText(name).c_str(), nullptr, &type, data, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return "(none)";
    return std::to_string(type) + ":" + std::string(reinterpret_cast<const char*>(data), size);
}

std::string StoredText(const std::string& utf8) {
    return std::to_string(REG_SZ) + ":" + test::Utf16Le(utf8) + std::string(2, '\0');
}

// Names outside the ANSI code page, in a process whose ...A calls take that code page, as on
// Windows 7 and 8.1: the registry holds the text's own UTF-16, in the copy as in the
// machine-wide key, and gives it back.
TEST_F(RegistryVirtualization, APathOutsideTheCodePageIsStoredAsItsUtf16) {
    std::string name = test::NameOutsideCodePage();
    ASSERT_FALSE(name.empty()) << test::NoNameOutsideCodePage();
    std::string path = "C:\\" + name + "\\";
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the user's copy" : "the machine-wide key");
        Clean();
        ASSERT_TRUE(MakeKey(HKEY_LOCAL_MACHINE, kMachine));
        if (refused) {
            ASSERT_TRUE(SetKeyAccess(HKEY_LOCAL_MACHINE, kMachine, KEY_READ));
        }
        TRegistry registry;
        ASSERT_TRUE(Machine(registry).OpenKey(kKey));
        registry.WriteString("Path", path);
        registry.WriteString("Type", "");
        EXPECT_EQ(registry.ReadString("Path"), path);
        HKEY root = refused ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        const std::string& key = refused ? kCopy : std::string(kMachine);
        EXPECT_EQ(StoredValue(root, key, "Path"), StoredText(path));
        EXPECT_EQ(StoredValue(root, key, "Type"), StoredText("")) << "one NUL, as always";
        TRegistry next;
        ASSERT_TRUE(Machine(next).OpenKey(kKey));
        EXPECT_EQ(next.ReadString("Path"), path);
    }
}

// Values stored by another program or by an earlier version of this one read back as the text
// they were.
TEST_F(RegistryVirtualization, ValuesStoredBeforeReadBackAsTheyWere) {
    ASSERT_EQ(GetACP(), 1252u) << "the rows hold Windows-1252 text";
    const std::string name = "C:\\Игра с друзьями", latin = "C:\\Spiele\\Jürgen";
    struct Row {
        const char* how;
        bool throughCodePage;  // stored with RegSetValueExA, else with RegSetValueExW
        std::string stored;    // the bytes given to RegSetValueExA, or UTF-8 for RegSetValueExW
        std::string text;
    } rows[] = {
        {"ASCII", true, "c:\\", "c:\\"},
        {"Windows-1252 of another program", true, "C:\\Spiele\\J\xFCrgen", latin},
        // An earlier version gave the ...A calls its UTF-8, which Windows without the UTF-8
        // code page took for Windows-1252 characters, and got the same bytes back.
        {"UTF-8 of an earlier version without the UTF-8 code page", true, name, name},
        {"UTF-8 of an earlier version without the UTF-8 code page, Latin", true, latin, latin},
        // With the UTF-8 code page, as on Windows 10 1903 and later and under Wine, Windows
        // stored the text itself, as this version does.
        {"an earlier version with the UTF-8 code page", false, name, name},
        {"an earlier version with the UTF-8 code page, Latin", false, latin, latin},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        Clean();
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kMachine, 0, nullptr, 0,
                                  KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        std::wstring wide = test::WideText(row.stored);
        LONG status = row.throughCodePage
                          ? RegSetValueExA(key, "Path", 0, REG_SZ,
                                           reinterpret_cast<const BYTE*>(row.stored.c_str()),
                                           static_cast<DWORD>(row.stored.size() + 1))
                          : RegSetValueExW(key, L"Path", 0, REG_SZ,
                                           reinterpret_cast<const BYTE*>(wide.c_str()),
                                           static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        ASSERT_EQ(status, ERROR_SUCCESS);
        TRegistry registry;
        ASSERT_TRUE(Machine(registry).OpenKey(kKey));
        EXPECT_EQ(registry.ReadString("Path"), row.text);
    }
}

TEST(RegistryView, BothProgramsUseTheThirtyTwoBitView) {
    const char* path = "Software\\VorsilanView";
    test::RemoveKey(HKEY_LOCAL_MACHINE, path);
    TRegistry registry;
    registry.SetRootKey(RootKey::LocalMachine);
    registry.CreateKey(std::string("\\") + path);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ | KEY_WOW64_32KEY, &key),
              ERROR_SUCCESS);
    if (key) RegCloseKey(key);
    BOOL wow64 = FALSE;
    if (sizeof(void*) == 8 || (IsWow64Process(GetCurrentProcess(), &wow64) && wow64)) {
        key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ | KEY_WOW64_64KEY, &key),
                  ERROR_FILE_NOT_FOUND)
            << "the 64-bit view holds no key of ours";
        if (key) RegCloseKey(key);
    }
    test::RemoveKey(HKEY_LOCAL_MACHINE, path);
}

}  // namespace
}  // namespace vorsilan
