// Our lookup of names in another letter case against Wine's own, on generated folders: for each
// name, the file Wine's profile reader opens is the file our file test and writer use.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <set>

#include "platform/FileExists.h"
#include "platform/HostPath.h"
#include "support/TempFolder.h"
#include "support/WineName.h"

namespace vorsilan {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

constexpr const char* kNone = "(none)";

// Each letter of word in upper or lower case at random.
std::string Spelling(std::string_view word, std::mt19937& random) {
    std::string spelled(word);
    for (char& c : spelled)
        if (std::isalpha(static_cast<unsigned char>(c)))
            c = random() % 2 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                             : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return spelled;
}

// count different spellings of word.
std::vector<std::string> Spellings(std::string_view word, int count, std::mt19937& random) {
    std::set<std::string> spellings;
    while (static_cast<int>(spellings.size()) < count) spellings.insert(Spelling(word, random));
    return {spellings.begin(), spellings.end()};
}

// A marker file names itself, so that what Wine reads from it says which file it opened.
std::string Marker(const std::string& name) {
    return "[Marker]\r\npath=" + name + "\r\n";
}

// The values Wine's profile reader gets for each of names, from the Windows tool run under Wine
// in a prefix of its own.
std::vector<std::string> WineValues(const TempFolder& dir, const std::vector<std::string>& names) {
    std::ofstream list(dir / "names.txt", std::ios::binary);
    for (const std::string& name : names) list << name << "\r\n";
    list.close();
    std::string command = std::string(VORSILAN_WITH_WINE_PREFIX) + " -- wine " +
                          VORSILAN_PROFILE_VALUES_EXE + " 'Z:" + dir.Path() +
                          "/names.txt' 2>/dev/null";
    std::vector<std::string> values;
    if (FILE* output = ::popen(command.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, output)) {
            std::string value(line);
            while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
                value.pop_back();
            values.push_back(value);
        }
        ::pclose(output);
    }
    return values;
}

TEST(HostPathAgainstWine, FindsTheFileWineOpens) {
    TempFolder dir;
    std::mt19937 random(12);
    std::vector<std::string> typed;  // in host form, below Wine's Z: drive
    std::vector<std::string> markers;
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    for (int i = 0; i < 120; ++i) {
        const std::string base = dir / std::to_string(i);
        ::mkdir(base.c_str(), 0755);
        // One to three spellings of each name; now and then a file where a folder belongs, or a
        // folder where the file belongs. The typed name is sometimes one of them, exactly.
        std::vector<std::string> games = Spellings("Games", 1 + random() % 3, random);
        std::vector<std::string> gpl, ini;
        for (const std::string& g : games) {
            if (chance(10)) {
                WriteBytes(base + "/" + g, Marker(std::to_string(i) + "/" + g));
                continue;
            }
            ::mkdir((base + "/" + g).c_str(), 0755);
            gpl = Spellings("GPL", 1 + random() % 3, random);
            for (const std::string& p : gpl) {
                std::string folder = g + "/" + p;
                ::mkdir((base + "/" + folder).c_str(), 0755);
                ini = Spellings("Core.ini", random() % 4, random);
                for (const std::string& f : ini) {
                    std::string name = std::to_string(i) + "/" + folder + "/" + f;
                    if (chance(10))
                        ::mkdir((dir / name).c_str(), 0755);
                    else
                        WriteBytes(dir / name, Marker(name));
                }
            }
        }
        auto pick = [&](std::string_view word, const std::vector<std::string>& existing) {
            return !existing.empty() && chance(30) ? existing[random() % existing.size()]
                                                   : Spelling(word, random);
        };
        std::string host = base + "\\" + pick("games", games) + "\\" + pick("gpl", gpl);
        typed.push_back(host + "\\" + pick("core.ini", ini));
    }

    std::vector<std::string> wineNames;
    for (const std::string& name : typed) {
        wineNames.push_back(test::WineName(name));
    }
    const std::vector<std::string> wine = WineValues(dir, wineNames);
    ASSERT_EQ(wine.size(), typed.size()) << "the Windows tool did not answer for every name";

    int foundInAnotherCase = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        std::string ours = kNone;
        if (FileExists(typed[i])) {
            std::string bytes = ReadBytes(NativePath(typed[i]));
            auto at = bytes.find("path=");
            ours = bytes.substr(at + 5, bytes.find('\r', at) - at - 5);
        }
        EXPECT_EQ(ours, wine[i]) << "row " << i << ": " << typed[i];
        if (wine[i] != kNone && !typed[i].ends_with(wine[i].substr(wine[i].rfind('/') + 1)))
            ++foundInAnotherCase;
    }
    // The generated names must really exercise the lookup, not only miss.
    EXPECT_GT(foundInAnotherCase, 20);
}

}  // namespace
}  // namespace vorsilan
