// The registry store against Wine's regedit and registry, all in the one Wine prefix the test
// command gives this program (tests/wine/with-wine-prefix). Stores saved by TRegistry must import
// with `regedit /S` into exactly the values they hold; values made with `reg add` and exported by
// `regedit /E` must read exactly through TRegistry, and still import whole after a save.
// tests/wine/RegistryValues.cpp reads Wine's registry with RegQueryValueExW: the oracle.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/RegValue.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "support/TempFolder.h"
#include "support/Utf16.h"

extern char** environ;

namespace vorsilan {

// Values in failure messages: type and bytes. GoogleTest finds it in the value's namespace, where
// an unnamed namespace would hide it; so it is static.
static void PrintTo(const RegValue& value, std::ostream* out) {
    *out << "type " << static_cast<std::uint32_t>(value.type) << ", " << value.data.size()
         << " bytes: ";
    char byte[4];
    for (std::size_t i = 0; i < value.data.size() && i < 64; ++i) {
        std::snprintf(byte, sizeof byte, "%02x ", static_cast<unsigned char>(value.data[i]));
        *out << byte;
    }
}

namespace {

using test::Utf16Le;
using test::Utf8FromUtf16Le;

std::string Unhex(const std::string& hex) {
    std::string out;
    if (hex == "-") return out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

using test::ReadBytes;
using test::WriteBytes;

// Runs a command with its output in wine.log; its exit status.
int RunCommand(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "wine.log", O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

// What Wine's registry holds: key path (as Wine spells it) -> value name -> value, with the
// text types in this store's terms (UTF-8) and every other type as its raw bytes.
using Values = std::map<std::string, RegValue>;
using Registry = std::map<std::string, Values>;

Registry ReadWineRegistry(const std::vector<std::string>& keys) {
    std::vector<std::string> command = {"wine", VORSILAN_REGISTRY_VALUES_EXE, "dump.txt"};
    command.insert(command.end(), keys.begin(), keys.end());
    EXPECT_EQ(RunCommand(command), 0) << "the registry reader failed; see wine.log";
    Registry registry;
    std::istringstream lines(ReadBytes("dump.txt"));
    std::string kind, current;
    while (lines >> kind) {
        std::string rest;
        std::getline(lines, rest);
        std::istringstream fields(rest);
        if (kind == "KEY") {
            std::string path;
            fields >> path;
            current = Utf8FromUtf16Le(Unhex(path));
            registry[current];
        } else if (kind == "VALUE") {
            std::string name, type, data;
            fields >> name >> type >> data;
            RegValue value{static_cast<RegType>(std::stoul(type)), Unhex(data)};
            if (IsRegTextType(value.type)) value.data = Utf8FromUtf16Le(value.data);
            registry[current][Utf8FromUtf16Le(Unhex(name))] = value;
        }
    }
    return registry;
}

RegValue Sz(const std::string& text) {
    return {RegType::Sz, text + '\0'};
}

// Texts from every script and corner the store must carry: value names and their texts.
std::vector<std::pair<std::string, std::string>> Texts(std::size_t longLength) {
    std::string control;
    for (char c = 1; c < 0x20; ++c) control += c;
    control += "\x7F end";
    const std::string cycle[] = {"a",        "\\",       "\"",           " ",
                                 "\xC3\xBC", "\xD0\xAF", "\xE6\x97\xA5", "\xF0\x9F\x8E\xAE"};
    std::string longText;
    for (std::size_t i = 0; i < longLength; ++i) longText += cycle[i % std::size(cycle)];
    return {
        {"Ascii", "C:\\Games\\GPL\\"},
        {"Quotes", "say \"hi\" ; \\\\server\\share\\"},
        {"Latin", "C:\\Spiele\\J\xC3\xBCrgen \xC3\x86r\xC3\xB8 \xC3\x9F \xE2\x82\xAC"},
        {"Cyrillic",
         "C:\\\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B\\\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2"
         "\xD0\xB5\xD1\x82"},
        {"Cjk",
         "C:\\\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E "
         "\xE4\xB8\xAD\xE6\x96\x87 \xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xF0\x9F\x8E\xAE"},
        {"Control", control},
        {"Lines", "C:\\a\nb\r\nc"},
        {"Long", longText},
        {"Empty", ""},
        {"Trailing", "c:\\  "},
    };
}

class RegistryWine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("WINEPREFIX"), nullptr) << "run through tests/wine/with-wine-prefix";
        ASSERT_EQ(::chdir(dir_.Path().c_str()), 0);  // Wine's programs get plain file names
        // One wineserver for every Wine program of the run; the prefix's end stops it.
        RunCommand({"wineserver", "-p"});
    }

    test::TempFolder dir_;
};

TEST_F(RegistryWine, StoresAndExportsTravelBothWaysExactly) {
    using Clock = std::chrono::steady_clock;
    auto started = Clock::now();
    const std::string wineKey = "HKEY_LOCAL_MACHINE\\Software\\HarvaskWine";

    // Values made by Wine's reg, exported by its regedit (the 5.00 format: the command line has
    // no other), as Wine's registry holds them.
    std::vector<std::vector<std::string>> adds;
    for (const auto& [name, text] : Texts(10000)) {
        if (name == "Control") continue;  // no command line carries every control character
        adds.push_back({"/v", name, "/t", "REG_SZ", "/d", text});
    }
    adds.push_back({"/v", "Path", "/t", "REG_SZ", "/d", "C:\\Spiele\\J\xC3\xBCrgen"});
    adds.push_back({"/v", "Type", "/t", "REG_SZ", "/d", "1"});
    adds.push_back({"/v", "Tab", "/t", "REG_SZ", "/d", "a\tb"});
    adds.push_back({"/v", "Expand", "/t", "REG_EXPAND_SZ", "/d", "%HOME%\\J\xC3\xBCrgen"});
    adds.push_back({"/v", "Dword", "/t", "REG_DWORD", "/d", "42"});
    adds.push_back({"/v", "Binary", "/t", "REG_BINARY", "/d", "0001fffe"});
    adds.push_back({"/v", "Multi", "/t", "REG_MULTI_SZ", "/d", "J\xC3\xBCrgen\\0\xD0\x9F"});
    adds.push_back({"/ve", "/t", "REG_SZ", "/d", "default \xE6\x97\xA5"});
    for (auto& add : adds) {
        add.insert(add.begin(), {"wine", "reg", "add", "HKLM\\Software\\HarvaskWine"});
        add.push_back("/f");
        ASSERT_EQ(RunCommand(add), 0) << add[5];
    }
    ASSERT_EQ(RunCommand({"wine", "reg", "add", "HKLM\\Software\\HarvaskWine\\Sub", "/v", "Path",
                          "/t", "REG_SZ", "/d", "sub \xC3\xBC", "/f"}),
              0);
    ASSERT_EQ(RunCommand({"wine", "regedit", "/E", "wine.reg", wineKey}), 0);
    Registry made = ReadWineRegistry({wineKey});
    ASSERT_EQ(made.size(), 2u) << "the key and its subkey";
    const std::string exported = ReadBytes("wine.reg");
    ASSERT_TRUE(exported.starts_with("\xFF\xFE" + Utf16Le("Windows Registry Editor Version 5.00")));

    // Every value of Wine's export reads as Wine holds it; the strings also through TRegistry.
    RegFile file = RegFile::Parse(exported);
    std::size_t compared = 0;
    for (const auto& [key, values] : made) {
        for (const auto& [name, value] : values) {
            EXPECT_EQ(file.Value(key, name), value) << key << " " << name;
            ++compared;
            if (value.type != RegType::Sz && value.type != RegType::ExpandSz) continue;
            TRegistry registry{RegistryStore(dir_ / "wine.reg")};
            registry.SetRootKey(RootKey::LocalMachine);
            ASSERT_TRUE(registry.OpenKey(key.substr(key.find('\\'))));
            EXPECT_EQ(registry.ReadString(name), value.data.substr(0, value.data.find('\0')))
                << name;
        }
    }
    EXPECT_EQ(compared, adds.size() + 1) << "every value made, the one below included";

    // A save into Wine's export keeps it a 5.00 file.
    WriteBytes("saved.reg", exported);
    const std::string newPath = "C:\\\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B\\GPL";
    {
        TRegistry registry{RegistryStore(dir_ / "saved.reg")};
        registry.SetRootKey(RootKey::LocalMachine);
        ASSERT_TRUE(registry.OpenKey("\\Software\\HarvaskWine"));
        registry.WriteString("Path", newPath);
        registry.WriteString("Type", "0");
        registry.WriteString("Added", "\xE6\x97\xA5");
    }
    EXPECT_TRUE(ReadBytes("saved.reg").starts_with("\xFF\xFE"));

    // Stores of our own: a new one (a 5.00 file), one that this program wrote as UTF-8
    // REGEDIT4 before, and a REGEDIT4 export in Windows-1252 holding every byte above 0x7F.
    const auto texts = Texts(100000);
    {
        TRegistry registry{RegistryStore(dir_ / "new.reg")};
        registry.SetRootKey(RootKey::LocalMachine);
        ASSERT_FALSE(registry.KeyExists("\\Software\\Harvask"));
        registry.CreateKey("\\Software\\Harvask");
        ASSERT_TRUE(registry.OpenKey("\\Software\\Harvask"));
        for (const auto& [name, text] : texts) registry.WriteString(name, text);
        for (const auto& [name, text] : texts) EXPECT_EQ(registry.ReadString(name), text) << name;
    }
    WriteBytes("old.reg",
               "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\HarvaskOld]\n"
               "\"Path\"=\"C:\\\\Spiele\\\\J\xC3\xBCrgen\"\n\"Type\"=\"0\"\n");
    {
        TRegistry registry{RegistryStore(dir_ / "old.reg")};
        registry.SetRootKey(RootKey::LocalMachine);
        ASSERT_TRUE(registry.OpenKey("\\Software\\HarvaskOld"));
        EXPECT_EQ(registry.ReadString("Path"), "C:\\Spiele\\J\xC3\xBCrgen");
        registry.WriteString("Path", newPath);
    }
    std::string high;
    for (int c = 0x80; c <= 0xFF; ++c) high += static_cast<char>(c);
    WriteBytes("ansi.reg",
               "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\HarvaskAnsi]\r\n"
               "\"Path\"=\"C:\\\\Spiele\\\\J\xFCrgen\"\r\n\"High\"=\"" +
                   high + "\"\r\n\"Expand\"=hex(2):4a,fc,00\r\n\"Type\"=\"0\"\r\n\r\n");
    std::map<std::string, std::string> ansiRead;
    {
        TRegistry registry{RegistryStore(dir_ / "ansi.reg")};
        registry.SetRootKey(RootKey::LocalMachine);
        ASSERT_TRUE(registry.OpenKey("\\Software\\HarvaskAnsi"));
        for (const char* name : {"Path", "High", "Expand"})
            ansiRead[name] = registry.ReadString(name);
        registry.WriteString("Type", "1");
    }
    EXPECT_TRUE(ReadBytes("ansi.reg").starts_with("REGEDIT4\r\n")) << "ASCII keeps it REGEDIT4";

    // One import of everything into a registry without the exported key.
    ASSERT_EQ(RunCommand({"wine", "reg", "delete", "HKLM\\Software\\HarvaskWine", "/f"}), 0);
    ASSERT_EQ(RunCommand({"wine", "regedit", "/S", "saved.reg", "new.reg", "old.reg", "ansi.reg"}),
              0);
    Registry imported = ReadWineRegistry({wineKey, "HKEY_LOCAL_MACHINE\\Software\\Harvask",
                                          "HKEY_LOCAL_MACHINE\\Software\\HarvaskOld",
                                          "HKEY_LOCAL_MACHINE\\Software\\HarvaskAnsi"});

    // Wine's key came back whole, with the saved values.
    Registry expected = made;
    expected[wineKey]["Path"] = Sz(newPath);
    expected[wineKey]["Type"] = Sz("0");
    expected[wineKey]["Added"] = Sz("\xE6\x97\xA5");
    for (const auto& [key, values] : expected) EXPECT_EQ(imported[key], values) << key;

    Values ours;
    for (const auto& [name, text] : texts) ours[name] = Sz(text);
    EXPECT_EQ(imported["HKEY_LOCAL_MACHINE\\Software\\Harvask"], ours);
    for (const auto& [name, text] : texts)
        EXPECT_EQ(imported["HKEY_LOCAL_MACHINE\\Software\\Harvask"][name], Sz(text)) << name;
    EXPECT_EQ(imported["HKEY_LOCAL_MACHINE\\Software\\HarvaskOld"],
              (Values{{"Path", Sz(newPath)}, {"Type", Sz("0")}}));
    // Wine reads the Windows-1252 REGEDIT4 file in its ANSI code page as we do.
    EXPECT_EQ(imported["HKEY_LOCAL_MACHINE\\Software\\HarvaskAnsi"],
              (Values{{"Path", Sz(ansiRead["Path"])},
                      {"High", Sz(ansiRead["High"])},
                      {"Expand", {RegType::ExpandSz, ansiRead["Expand"] + '\0'}},
                      {"Type", Sz("1")}}));
    EXPECT_EQ(ansiRead["Path"], "C:\\Spiele\\J\xC3\xBCrgen");

    std::size_t bytes = 0;
    for (const auto& [name, text] : texts) bytes += Utf16Le(text).size() + 2;
    std::printf(
        "Wine's values read through the store: %zu (%zu reg add); our values imported "
        "by regedit: %zu (%zu UTF-16 bytes); REGEDIT4 Windows-1252 bytes compared: %zu; "
        "%.1f s\n",
        compared, adds.size() + 1, texts.size() + 2 + 4, bytes, high.size(),
        std::chrono::duration<double>(Clock::now() - started).count());
}

}  // namespace
}  // namespace vorsilan
