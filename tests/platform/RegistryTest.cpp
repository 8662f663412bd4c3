/*
 * Tests the TRegistry accessor against real store files in a temporary folder. A test writes a
 * store or lets CreateKey make one, picks a root, opens a key, then reads and writes values and
 * compares the file's bytes. Writes reach the file at once, so the file is the state that
 * accessors, and even separate processes, share. The order matters: changing the root closes the
 * open key, and without an open key a read gives an empty text while a write raises
 * ERegistryException. The last test stands apart and checks only where the default store lies.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/Exception.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "support/ErrorText.h"
#include "support/TempFolder.h"
#include "support/platform/TestHooks.h"

namespace vorsilan {
namespace {

using test::ReadBytes;
using test::ScopedEnv;
using test::TempFolder;
using test::WriteBytes;

// The leading backslash makes the path start at the accessor's root, so which key it names depends
// on SetRootKey.
constexpr const char* kKey = "\\Software\\Harvask";
// The section that kKey names once the root is HKEY_LOCAL_MACHINE; under the default root the same
// path leads elsewhere.
constexpr const char* kHeader = "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n";

template <typename Call>
std::string RegistryError(Call call) {
    // Gives the message of the ERegistryException raised by the call, or test::kNoError if there
    // was none.
    return test::ErrorText<ERegistryException>(call);
}

// GoogleTest builds a new fixture for each test, so each has its own folder and starts without a
// store.
class RegistryTest : public ::testing::Test {
protected:
    // Two folders deep, and neither exists at the start: WriteStore makes them by hand, while the
    // first-run test relies on the store to do it.
    std::string StorePath() const { return dir_ / "config/vorsilan/registry.reg"; }
    // Each call gives a new store object on the same path, so accessors built from it meet at the
    // file.
    RegistryStore Store() const { return RegistryStore(StorePath()); }
    // The results of mkdir are ignored, because a test may call this twice and the folders then
    // exist already.
    void WriteStore(const std::string& text) {
        ::mkdir((dir_ / "config").c_str(), 0700);
        ::mkdir((dir_ / "config/vorsilan").c_str(), 0700);
        WriteBytes(StorePath(), text);
    }
    // An accessor on the test's store with HKEY_LOCAL_MACHINE as root and the key opened.
    std::unique_ptr<TRegistry> Opened() {
        auto registry = std::make_unique<TRegistry>(Store());
        registry->SetRootKey(RootKey::LocalMachine);
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(registry->OpenKey(kKey));
        return registry;
    }

    TempFolder dir_;
};

TEST_F(RegistryTest, AFreshAccessorHasTheCurrentUserRootFullAccessAndNoKey) {
    TRegistry registry(Store());
    EXPECT_EQ(registry.Root(), RootKey::CurrentUser);
    EXPECT_FALSE(registry.HasCurrentKey());
    // No key is open and no store exists, yet reading is not an error; only the write below
    // raises.
    EXPECT_EQ(registry.ReadString("Path"), "");
    EXPECT_EQ(RegistryError([&] { registry.WriteString("Path", "x"); }),
              "Failed to set data for 'Path'");
}

TEST_F(RegistryTest, FirstRunCreatesTheKeyWithItsDefaults) {
    TRegistry registry(Store());
    registry.SetRootKey(RootKey::LocalMachine);
    // A missing store reads as one without keys. Asking must not fail, as this is how a first run
    // is recognised.
    ASSERT_FALSE(registry.KeyExists(kKey));
    EXPECT_TRUE(registry.CreateKey(kKey));
    EXPECT_FALSE(registry.HasCurrentKey()) << "CreateKey must not open the key";
    EXPECT_TRUE(registry.KeyExists(kKey));
    EXPECT_FALSE(registry.HasCurrentKey()) << "KeyExists must leave no key open";
    registry.OpenKey(kKey);
    EXPECT_EQ(registry.CurrentPath(), "Software\\Harvask");
    registry.WriteString("Path", "c:\\");
    registry.WriteString("Type", "0");
    registry.CloseKey();
    // A new store is a 5.00 export: UTF-16LE with a byte-order mark, CRLF.
    std::string text =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n"
        "\"Path\"=\"c:\\\\\"\r\n\"Type\"=\"0\"\r\n";
    std::string expected = "\xFF\xFE";
    // Widening by a zero byte is right only because the text is pure ASCII.
    for (char c : text) expected += std::string{c, '\0'};
    EXPECT_EQ(ReadBytes(StorePath()), expected);
    struct stat status = {};
    // Both missing levels were made by CreateKey, and both must be private to the user. The mask
    // leaves out the file type bits of st_mode.
    ASSERT_EQ(::stat((dir_ / "config/vorsilan").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((dir_ / "config").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(RegistryTest, ReadStringCases) {
    // An 8-bit store, so hex(1) and hex(2) hold one byte for each character. That makes the 00
    // after 61 in "Cut" a terminator: the text ends at "a" although 62 follows.
    WriteStore(std::string("REGEDIT4\n\n") + kHeader +
               "\"Sz\"=\"1\"\n\"Empty\"=\"\"\n\"Expand\"=hex(2):25,48,4f,4d,45,25,00\n"
               "\"Cut\"=hex(1):61,00,62,00\n\"Dword\"=dword:00000001\n\"NoData\"=hex:\n"
               "\"Binary\"=hex:31\n");
    auto registry = Opened();
    // "sz" finds "Sz", so value names match whatever their case. A type that is not text raises
    // only if there is data: "NoData" is binary like "Binary" but empty, and gives an empty text.
    struct Row {
        const char* name;
        const char* result;  // the text read, or the error raised
    } rows[] = {
        {"Missing", ""},
        {"Empty", ""},
        {"Sz", "1"},
        {"sz", "1"},
        {"Expand", "%HOME%"},  // never expanded
        {"Cut", "a"},          // up to the first NUL
        {"NoData", ""},        // zero length: no error, whatever the type
        {"Dword", "error: Invalid data type for 'Dword'"},
        {"Binary", "error: Invalid data type for 'Binary'"},
    };
    for (const Row& row : rows) {
        std::string result;
        std::string error = RegistryError([&] { result = registry->ReadString(row.name); });
        // The prefix keeps a raised error apart from an empty text, which is a valid result here.
        if (error != test::kNoError) result = "error: " + error;
        EXPECT_EQ(result, row.result) << row.name;
    }
}

TEST_F(RegistryTest, WritesKeepEveryLineTheyDoNotChange) {
    // Holds what a rewrite could easily lose: CRLF line ends, a comment, and "Odd", whose data has
    // a single hex digit and must stay as it is.
    const std::string before = std::string("REGEDIT4\r\n\r\n") +
                               "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n"
                               "\"Path\"=hex(2):25,48,4f,4d,45,25,00\r\n; mine\r\n"
                               "\"Odd\"=hex:1\r\n\"Type\"=\"1\"\r\n";
    WriteStore(before);
    auto registry = Opened();
    EXPECT_EQ(registry->ReadString("Path"), "%HOME%");
    // The text is the same but the type is not: WriteString stores a plain string, so the hex(2)
    // line becomes "Path"="%HOME%".
    registry->WriteString("Path", registry->ReadString("Path"));
    registry->WriteString("Type", "-1");
    EXPECT_EQ(ReadBytes(StorePath()),
              "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n"
              "\"Path\"=\"%HOME%\"\r\n; mine\r\n\"Odd\"=hex:1\r\n\"Type\"=\"-1\"\r\n");
}

TEST_F(RegistryTest, AwkwardTextsRoundTrip) {
    // Opened only opens a key, so it has to be created first. This also makes the store a new
    // UTF-16LE one.
    TRegistry setup(Store());
    setup.SetRootKey(RootKey::LocalMachine);
    setup.CreateKey(kKey);
    auto registry = Opened();
    // Covers what quoting and encoding could damage: backslashes, quotes, trailing blanks, a line
    // break, a long value. The byte FF is no UTF-8 and must survive the UTF-16LE file as well.
    const std::string texts[] = {
        "",       "c:\\", "C:\\Games\\GPL\\",    "with \"quotes\"", "trailing  ", "\xC3\xA9\xFF",
        "%PATH%", "a\nb", std::string(3000, 'x')};
    for (const std::string& text : texts) {
        registry->WriteString("Path", text);
        EXPECT_EQ(TRegistry(Store()).ReadString("Path"), "") << "no key open in a fresh accessor";
        EXPECT_EQ(registry->ReadString("Path"), text);
    }
}

TEST_F(RegistryTest, KeyPathsAreAbsoluteWithABackslashElseRelativeToTheOpenKey) {
    // Three keys hold the same value name with different texts, so the text read tells which key
    // is open.
    WriteStore(std::string("REGEDIT4\n\n") + kHeader + "\"Path\"=\"top\"\n\n" +
               "[HKEY_LOCAL_MACHINE\\Software\\Harvask\\Sub]\n\"Path\"=\"sub\"\n\n" +
               "[HKEY_CURRENT_USER\\Software\\Harvask]\n\"Path\"=\"user\"\n");
    TRegistry registry(Store());
    // The root is still the default HKEY_CURRENT_USER, so this opens the user's key and not the
    // one of kHeader.
    ASSERT_TRUE(registry.OpenKey(kKey));
    EXPECT_EQ(registry.ReadString("Path"), "user");
    registry.SetRootKey(RootKey::LocalMachine);
    EXPECT_FALSE(registry.HasCurrentKey()) << "changing the root closes the key";
    EXPECT_TRUE(registry.OpenKey("Software\\Harvask"));  // relative to the root: none is open
    EXPECT_EQ(registry.ReadString("Path"), "top");
    // Without a backslash the path continues from the open key, here to Software\Harvask\Sub.
    EXPECT_TRUE(registry.OpenKey("Sub"));
    EXPECT_EQ(registry.ReadString("Path"), "sub");
    EXPECT_FALSE(registry.OpenKey("\\Software\\Nowhere"));
    EXPECT_EQ(registry.ReadString("Path"), "sub") << "a failed open changes nothing";
    registry.SetRootKey(RootKey::LocalMachine);
    EXPECT_TRUE(registry.HasCurrentKey()) << "setting the same root keeps the key";
}

TEST_F(RegistryTest, ErrorMessages) {
    // With a plain file in the way, the store's folder can be neither found nor made.
    WriteBytes(dir_ / "config", "a file where the folder should be");
    TRegistry blocked(Store());
    blocked.SetRootKey(RootKey::LocalMachine);
    EXPECT_FALSE(blocked.KeyExists(kKey));
    EXPECT_EQ(RegistryError([&] { blocked.CreateKey(kKey); }),
              "Failed to create key \\Software\\Harvask");
    // The message repeats the path as the caller gave it, with or without the backslash.
    EXPECT_EQ(RegistryError([&] { blocked.CreateKey("Software\\Harvask"); }),
              "Failed to create key Software\\Harvask");
    // No key was opened after the failed CreateKey, so the write must fail too.
    EXPECT_EQ(RegistryError([&] { blocked.WriteString("Type", "0"); }),
              "Failed to set data for 'Type'");
}

TEST_F(RegistryTest, AKeyDeletedAfterOpeningFailsTheNextWrite) {
    WriteStore(std::string("REGEDIT4\n\n") + kHeader + "\"Path\"=\"x\"\n");
    auto registry = Opened();
    // Replaces the store behind the accessor's back, which still counts its key as open.
    WriteStore("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Other]\n");
    EXPECT_EQ(registry->ReadString("Path"), "");
    EXPECT_EQ(RegistryError([&] { registry->WriteString("Path", "y"); }),
              "Failed to set data for 'Path'");
    // The failed write must neither bring the deleted key back nor touch the rest of the store.
    EXPECT_EQ(ReadBytes(StorePath()), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Other]\n");
}

// The calls on an unchanged store read it once; a change made since is read, even one that keeps
// the store's size and its time of change.
TEST_F(RegistryTest, AnUnchangedStoreIsReadOnceAndAChangedOneAgain) {
    namespace fs = std::filesystem;
    // The three stores differ in one letter, so their sizes are equal and cannot give a change
    // away.
    const std::string x = std::string("REGEDIT4\n\n") + kHeader + "\"Path\"=\"x\"\n";
    const std::string y = std::string("REGEDIT4\n\n") + kHeader + "\"Path\"=\"y\"\n";
    const std::string z = std::string("REGEDIT4\n\n") + kHeader + "\"Path\"=\"z\"\n";
    const fs::file_time_type earlier = fs::file_time_type::clock::now() - std::chrono::hours(1);
    WriteStore(x);
    fs::last_write_time(StorePath(), earlier);  // saved by an earlier run
    int reads = 0;
    // The observer counts real reads of the file. It refers to the local counter, so it must not
    // outlive this test.
    SetStoreReadObserver([&](const std::string& path) {
        EXPECT_EQ(path, StorePath());
        ++reads;
    });
    // Removes the observer even if an exception ends the test early. Declared after the counter,
    // it is destroyed before it.
    struct EndObserver {
        ~EndObserver() { SetStoreReadObserver({}); }
    } end;
    auto registry = std::make_unique<TRegistry>(Store());
    registry->SetRootKey(RootKey::LocalMachine);
    EXPECT_TRUE(registry->KeyExists(kKey));
    EXPECT_TRUE(registry->OpenKey(kKey));
    EXPECT_EQ(registry->ReadString("Path"), "x");
    EXPECT_EQ(registry->ReadString("Type"), "");
    // KeyExists, OpenKey and two ReadString calls, one for a missing value, together cost a single
    // read.
    EXPECT_EQ(reads, 1);

    WriteBytes(StorePath(), y);  // in place, the same size
    EXPECT_EQ(registry->ReadString("Path"), "y");
    EXPECT_EQ(reads, 2);
    // Another file put in its place, of the same size and with the same time of change.
    WriteBytes(StorePath() + ".new", z);
    // Copying the time leaves size and time of change equal to those of the file being replaced,
    // so comparing only these two would keep serving "y".
    fs::last_write_time(StorePath() + ".new", fs::last_write_time(StorePath()));
    fs::rename(StorePath() + ".new", StorePath());
    EXPECT_EQ(registry->ReadString("Path"), "z");
    EXPECT_EQ(reads, 3);
    // A save reads the store afresh under its lock, whatever was read before.
    registry->WriteString("Type", "1");
    // Nothing changed since the third read, and still the save reads again: another process could
    // have saved in between, and writing from the older copy would drop its values.
    EXPECT_EQ(reads, 4);
    // The new value goes after the last line of its key and takes over the store's LF line end.
    EXPECT_EQ(ReadBytes(StorePath()), z + "\"Type\"=\"1\"\n");
}

TEST_F(RegistryTest, AReadOnlyStoreHasNoKeyWithFullAccess) {
    const std::string before = std::string("REGEDIT4\n\n") + kHeader + "\"Path\"=\"x\"\n";
    WriteStore(before);
    ::chmod(StorePath().c_str(), 0444);
    TRegistry registry(Store());
    registry.SetRootKey(RootKey::LocalMachine);
    // The key is in the file, but the accessor asks for full access, so a store that cannot be
    // written hides its keys even from reading.
    EXPECT_FALSE(registry.KeyExists(kKey));
    EXPECT_FALSE(registry.OpenKey(kKey));
    EXPECT_EQ(RegistryError([&] { registry.CreateKey(kKey); }),
              "Failed to create key \\Software\\Harvask");
    EXPECT_EQ(RegistryError([&] { registry.WriteString("Path", "y"); }),
              "Failed to set data for 'Path'");
    // The refused calls must leave the file byte for byte as it was.
    EXPECT_EQ(ReadBytes(StorePath()), before);
}

TEST_F(RegistryTest, AFolderInPlaceOfTheStoreIsNoStore) {
    ::mkdir((dir_ / "config").c_str(), 0700);
    ::mkdir((dir_ / "config/vorsilan").c_str(), 0700);
    ::mkdir(StorePath().c_str(), 0700);
    TRegistry registry(Store());
    registry.SetRootKey(RootKey::LocalMachine);
    // A folder at the store's path counts as no keys when asked and raises only when something has
    // to be saved.
    EXPECT_FALSE(registry.KeyExists(kKey));
    EXPECT_EQ(RegistryError([&] { registry.CreateKey(kKey); }),
              "Failed to create key \\Software\\Harvask");
}

// Two processes saving at once must not lose each other's values.
TEST_F(RegistryTest, ConcurrentSavesLoseNothing) {
    // The key is made before the fork, so the children only add values to it and do not race to
    // create it.
    TRegistry setup(Store());
    setup.SetRootKey(RootKey::LocalMachine);
    setup.CreateKey(kKey);
    // Each child writes 40 names of its own, P0-0 to P0-39 and P1-0 to P1-39. If a save started
    // from an outdated copy, some of the 80 would be missing at the end.
    constexpr int kWrites = 40;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            // A child must end in _exit on both paths. Returning or throwing would carry it back
            // into the test runner, where it would run the fixture's cleanup and the remaining
            // tests a second time.
            try {
                TRegistry registry(Store());
                registry.SetRootKey(RootKey::LocalMachine);
                registry.OpenKey(kKey);
                for (int i = 0; i < kWrites; ++i)
                    registry.WriteString("P" + std::to_string(c) + "-" + std::to_string(i), "v");
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
    }
    // Both children must have ended before the values are counted. A child that caught an
    // exception exits with 1 and shows up here.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto registry = Opened();
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(registry->ReadString("P" + std::to_string(c) + "-" + std::to_string(i)), "v");
}

TEST(RegistryStoreDefault, FollowsTheXdgRules) {
    // The home folder from the user database, expected where HOME is unset or not absolute.
    std::string passwdHome;
    if (passwd* entry = ::getpwuid(::geteuid())) passwdHome = entry->pw_dir;
    // A null pointer means the variable is unset. An empty or relative XDG_CONFIG_HOME is treated
    // as if unset, and the path falls back to .config under HOME.
    struct Row {
        const char* xdg;
        const char* home;
        std::string expected;
    } rows[] = {
        {"/x/config", "/h", "/x/config/vorsilan/registry.reg"},
        {nullptr, "/h", "/h/.config/vorsilan/registry.reg"},
        {"", "/h", "/h/.config/vorsilan/registry.reg"},
        {"relative/config", "/h", "/h/.config/vorsilan/registry.reg"},
        {nullptr, nullptr, passwdHome + "/.config/vorsilan/registry.reg"},
        {nullptr, "relative", passwdHome + "/.config/vorsilan/registry.reg"},
    };
    for (const Row& row : rows) {
        ScopedEnv xdg("XDG_CONFIG_HOME", row.xdg);
        ScopedEnv home("HOME", row.home);
        EXPECT_EQ(RegistryStore::Default().Path(), row.expected)
            << "XDG_CONFIG_HOME=" << (row.xdg ? row.xdg : "(unset)")
            << " HOME=" << (row.home ? row.home : "(unset)");
    }
}

}  // namespace
}  // namespace vorsilan
