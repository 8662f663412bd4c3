// What the platform layer promises on every backend: the same tables run against our own Linux
// stand-ins and, cross-built, against the real Windows calls under Wine. Where Wine keeps a
// weaker promise than our writer, the test names the difference and checks that promise on that
// backend only.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "platform/Exception.h"
#include "platform/FileExists.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "support/CoreIni.h"
#include "support/ErrorText.h"
#include "support/TempFolder.h"

namespace vorsilan {
namespace {

namespace fs = std::filesystem;
using test::ErrorText;
using test::kClient;
using test::kSection;
using test::kServer;
using test::ReadBytes;
using test::WriteBytes;

#ifdef _WIN32
// Selects at compile time what a test needs from its surroundings: without Windows, Scratch
// redirects the registry store through XDG_CONFIG_HOME, while on Windows no such redirection is
// made.
constexpr bool kWindowsBackend = true;
constexpr char kSeparator = '\\';
#else
constexpr bool kWindowsBackend = false;
constexpr char kSeparator = '/';
#endif

// Two draws are joined as decimal digits. With no backslash in the result, the name stays a single
// component when it is appended to a registry path.
std::string RandomName() {
    std::random_device random;
    return std::to_string(random()) + std::to_string(random());
}

// A scratch folder, removed afterwards; on our own backend it also holds the registry store.
class Scratch {
public:
    Scratch() {
        // This must run before a test creates its first TRegistry, or the store would not be
        // looked for in the scratch folder. The member order matters as well: folder_ is built
        // before store_ and destroyed after it, so the folder outlives the setting that points
        // into it.
        if (!kWindowsBackend) store_.emplace("XDG_CONFIG_HOME", (folder_ / "config").c_str());
    }
    // A name inside the folder, in the host's own form.
    std::string Host(const std::string& name) const { return folder_.Path() + kSeparator + name; }
    // For the test's own file operations; the code under test gets the plain string from Host
    // instead.
    fs::path Path(const std::string& name) const { return fs::path(folder_.Path()) / name; }

private:
    test::TempFolder folder_;
    std::optional<test::ScopedEnv> store_;
};

// section -> key -> value, as a reader of the host's INI format sees the file.
std::map<std::string, std::map<std::string, std::string>> ReadIni(const std::string& text) {
    // Sections enter the map only with their first key, so an empty section is not counted by
    // size(). Names are compared with case, a repeated key keeps its last value, and settings
    // before the first section are dropped.
    std::map<std::string, std::map<std::string, std::string>> ini;
    std::istringstream lines(text);
    std::string line, section;
    auto trim = [](std::string s) {
        // A text of blanks only is emptied here. The next search then finds nothing, and npos + 1
        // wraps to 0, which makes the second erase harmless.
        s.erase(0, s.find_first_not_of(" \t\r"));
        s.erase(s.find_last_not_of(" \t\r") + 1);
        return s;
    };
    // getline splits at LF only, so a CRLF line still carries its CR until trim takes it off.
    while (std::getline(lines, line)) {
        line = trim(line);
        // The size test comes first because front() and back() must not be called on an empty
        // line.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
        } else if (auto equals = line.find('='); equals != std::string::npos && !section.empty()) {
            // Only the first "=" splits the line: "a = b=c" gives the key "a" and the value "b=c".
            ini[section][trim(line.substr(0, equals))] = trim(line.substr(equals + 1));
        }
    }
    return ini;
}

TEST(FileExistsContract, FilesCountFoldersDoNot) {
    Scratch scratch;
    WriteBytes(scratch.Path("Core.ini"), "x");
    fs::create_directories(scratch.Path("host") / "Core.ini");
    WriteBytes(scratch.Path("readonly.ini"), "");
    fs::permissions(scratch.Path("readonly.ini"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    struct Row {
        std::string path;
        bool exists;
    } rows[] = {
        {scratch.Host("Core.ini"), true},
        {scratch.Host(std::string(1, kSeparator) + "Core.ini"), true},  // doubled separator
        {scratch.Host("readonly.ini"), true},
        {scratch.Host("host") + kSeparator + "Core.ini", false},  // a folder of that name
        {scratch.Host("missing.ini"), false},
        {scratch.Host("nofolder") + kSeparator + "Core.ini", false},
    };
    for (const Row& row : rows) EXPECT_EQ(FileExists(row.path), row.exists) << row.path;
}

TEST(IniFileContract, BothKeysAreWrittenAndTheOtherSettingsKept) {
    Scratch scratch;
    // One key is present, with blanks around its "=", and the other is absent, so the two writes
    // cover both replacing a value in place and adding a line at the end of the section.
    const std::string before =
        "[General]\r\nname=x\r\n\r\n[COMMUNICATIONS]\r\nnet_mdm_client_send_every = "
        "3\r\nport=1\r\n";
    WriteBytes(scratch.Path("Core.ini"), before);
    TIniFile ini(scratch.Host("Core.ini"));
    ini.WriteString(kSection, kClient, "5");
    ini.WriteString(kSection, kServer, "5");
    std::string after = ReadBytes(scratch.Path("Core.ini"));
    auto values = ReadIni(after);
    EXPECT_EQ(values[kSection][kClient], "5");
    EXPECT_EQ(values[kSection][kServer], "5");
    EXPECT_EQ(values[kSection]["port"], "1");
    EXPECT_EQ(values["General"]["name"], "x");
    // Looking up a missing section with [] would have added it, so the count is what shows that no
    // further section, such as a second spelling of one, was written.
    EXPECT_EQ(values.size(), 2u);
    // Every other byte stays: the blank line, and the spacing around "=".
    EXPECT_EQ(after,
              "[General]\r\nname=x\r\n\r\n[COMMUNICATIONS]\r\nnet_mdm_client_send_every = 5\r\n"
              "port=1\r\nnet_mdm_server_send_every=5\r\n");
}

TEST(IniFileContract, AMissingFileIsCreatedWithTheSection) {
    Scratch scratch;
    TIniFile ini(scratch.Host("Core.ini"));
    ini.WriteString(kSection, kClient, "3");
    ini.WriteString(kSection, kServer, "3");
    auto values = ReadIni(ReadBytes(scratch.Path("Core.ini")));
    EXPECT_EQ(values[kSection][kClient], "3");
    EXPECT_EQ(values[kSection][kServer], "3");
    EXPECT_EQ(values.size(), 1u);
}

TEST(IniFileContract, ANameInAnotherCaseIsTheFileWritten) {
    Scratch scratch;
    // Both folders and the file differ in case from the name used below, so each component of the
    // path has to be matched without regard to case.
    fs::create_directories(scratch.Path("Games") / "GPL");
    const fs::path file = scratch.Path("Games") / "GPL" / "CORE.INI";
    WriteBytes(file, "[COMMUNICATIONS]\r\nport=1\r\n");
    const std::string name = scratch.Host("games") + kSeparator + "gpl" + kSeparator + "Core.ini";
    EXPECT_TRUE(FileExists(name));
    TIniFile(name).WriteString(kSection, kClient, "5");
    auto values = ReadIni(ReadBytes(file));
    EXPECT_EQ(values[kSection][kClient], "5");
    EXPECT_EQ(values[kSection]["port"], "1");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        names.push_back(entry.path().filename().string());
    // The order of a directory listing is unspecified, which does not matter here because exactly
    // one entry is expected.
    EXPECT_EQ(names, std::vector<std::string>{"CORE.INI"}) << "no second spelling beside it";
}

TEST(IniFileContract, AMissingFolderFailsWithTheNameAsBuilt) {
    Scratch scratch;
    const std::string name = scratch.Host("missing") + kSeparator + "Core.ini";
    EXPECT_EQ(ErrorText([&] { TIniFile(name).WriteString(kSection, kClient, "3"); }),
              "Unable to write to " + name);
}

TEST(IniFileContract, AReadOnlyFileIsRefused) {
    Scratch scratch;
    const std::string before = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n";
    WriteBytes(scratch.Path("Core.ini"), before);
    // Only the write bits are cleared. The read bits stay, so the check at the end can still read
    // the file.
    fs::permissions(scratch.Path("Core.ini"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    std::string error =
        ErrorText([&] { TIniFile(scratch.Host("Core.ini")).WriteString(kSection, kClient, "5"); });
    // Wine shows missing write permission bits as the read-only attribute, which the writer
    // refuses even where the process could write the file (as root).
    EXPECT_EQ(error, "Unable to write to " + scratch.Host("Core.ini"));
    // The refusal must come before any byte is changed, not after a partial write.
    EXPECT_EQ(ReadBytes(scratch.Path("Core.ini")), before);
}

// GoogleTest builds a new fixture for each test, so each gets its own key name and scratch folder,
// both ready before the test body creates an accessor. The leading backslash makes key_ a path
// from the root, whichever key is open.
class RegistryContract : public ::testing::Test {
protected:
    // A key of this test run's own, so that runs never meet.
    const std::string key_ = "\\Software\\VorsilanContract" + RandomName();
    Scratch scratch_;  // on our own backend, the store lives here
};

TEST_F(RegistryContract, AFreshAccessorHasTheCurrentUserRootAndNoKey) {
    TRegistry registry;
    EXPECT_EQ(registry.Root(), RootKey::CurrentUser);
    EXPECT_FALSE(registry.HasCurrentKey());
    // Without an open key a read quietly gives an empty text, whereas a write throws.
    EXPECT_EQ(registry.ReadString("Path"), "");
    EXPECT_EQ(ErrorText<ERegistryException>([&] { registry.WriteString("Path", "x"); }),
              "Failed to set data for 'Path'");
}

TEST_F(RegistryContract, CreateOpenWriteAndReadBack) {
    TRegistry registry;
    registry.SetRootKey(RootKey::LocalMachine);
    EXPECT_FALSE(registry.KeyExists(key_));
    EXPECT_FALSE(registry.OpenKey(key_));
    EXPECT_TRUE(registry.CreateKey(key_));
    EXPECT_FALSE(registry.HasCurrentKey()) << "creating a key_ does not open it";
    EXPECT_TRUE(registry.KeyExists(key_));
    EXPECT_FALSE(registry.HasCurrentKey()) << "the key_ test leaves no key_ open";
    // An ASSERT, since the writes below need an open key and would throw without one.
    ASSERT_TRUE(registry.OpenKey(key_));
    // A missing value reads like a stored empty text, so ReadString alone cannot tell the two
    // apart.
    EXPECT_EQ(registry.ReadString("Missing"), "");
    // Backslashes at the end, quotes, trailing blanks and an unexpanded %PATH% must all come back
    // unchanged. Each text replaces the one before, so "-1" is what remains for the second
    // accessor below.
    const std::string texts[] = {
        "c:\\", "", "C:\\Games\\GPL\\", "with \"quotes\"", "trailing  ", "%PATH%", "0", "-1"};
    for (const std::string& text : texts) {
        registry.WriteString("Path", text);
        EXPECT_EQ(registry.ReadString("Path"), text);
        EXPECT_EQ(registry.ReadString("path"), text) << "value names ignore case";
    }
    registry.CloseKey();
    EXPECT_EQ(registry.ReadString("Path"), "");

    TRegistry other;  // a second accessor sees what the first one stored
    // The root belongs to the accessor, not to the store: a new one starts at the current user and
    // would not find the key.
    other.SetRootKey(RootKey::LocalMachine);
    ASSERT_TRUE(other.OpenKey(key_));
    EXPECT_EQ(other.ReadString("Path"), "-1");
}

TEST_F(RegistryContract, RelativePathsAndRootChanges) {
    TRegistry registry;
    registry.SetRootKey(RootKey::LocalMachine);
    // Creating the subkey must create its parent too, as the next line opens key_ without having
    // created it by itself.
    registry.CreateKey(key_ + "\\Sub");
    ASSERT_TRUE(registry.OpenKey(key_));
    EXPECT_TRUE(registry.OpenKey("Sub")) << "relative to the open key";
    registry.WriteString("Where", "sub");
    // With Sub still open, the leading backslash makes this start from the root again. "Where" was
    // written to Sub, so reading it from the parent gives an empty text.
    EXPECT_TRUE(registry.OpenKey(key_));
    EXPECT_EQ(registry.ReadString("Where"), "");
    registry.SetRootKey(RootKey::CurrentUser);
    EXPECT_FALSE(registry.HasCurrentKey()) << "changing the root closes the key";
    EXPECT_FALSE(registry.OpenKey(key_)) << "the key_ lives under the other root";
}

}  // namespace
}  // namespace vorsilan
