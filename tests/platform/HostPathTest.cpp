// NativePath, the translation of host paths on POSIX: separators, the Wine drive map, and names
// found as Wine finds them on a case-sensitive file system: an existing entry that differs only
// in letter case is the same file, for the file test and for the writer alike, and the writer
// never puts a second spelling beside it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <map>

#include "platform/Exception.h"
#include "platform/FileExists.h"
#include "platform/HostPath.h"
#include "platform/IniFile.h"
#include "support/CoreIni.h"
#include "support/TempFolder.h"

namespace vorsilan {
namespace {

using test::ReadBytes;
using test::ScopedEnv;
using test::TempFolder;
using test::WriteBytes;

TEST(NativePath, BackslashesAreSeparatorsAndRunsCountAsOne) {
    TempFolder prefix;  // a Wine prefix without drives: drive letters stay as they stand
    ScopedEnv wine("WINEPREFIX", prefix.Path().c_str());
    struct Row {
        const char* host;
        const char* native;
    } rows[] = {
        {"\\Core.ini", "/Core.ini"},
        {"/games/host\\Core.ini", "/games/host/Core.ini"},
        {"/games/host\\\\Core.ini", "/games/host/Core.ini"},
        {"/games//host/\\Core.ini", "/games/host/Core.ini"},
        {"host\\Core.ini", "host/Core.ini"},
        {"  spaced dir \\Core.ini", "  spaced dir /Core.ini"},
        {"c:\\\\Core.ini", "c:/Core.ini"},
        {"", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(NativePath(row.host), row.native) << row.host;
}

TEST(NativePath, DriveLettersGoThroughTheWinePrefix) {
    TempFolder home;
    const std::string prefix = home / ".wine";
    ::mkdir(prefix.c_str(), 0700);
    ::mkdir((prefix + "/drive_c").c_str(), 0700);
    ::mkdir((prefix + "/dosdevices").c_str(), 0700);
    EXPECT_EQ(::symlink("../drive_c", (prefix + "/dosdevices/c:").c_str()), 0);
    EXPECT_EQ(::symlink("/", (prefix + "/dosdevices/z:").c_str()), 0);
    ::mkdir((prefix + "/drive_c/GPL").c_str(), 0700);
    WriteBytes(prefix + "/drive_c/GPL/Core.ini", "");
    ScopedEnv homeEnv("HOME", home.Path().c_str());

    for (const char* wineprefix : {static_cast<const char*>(nullptr), "", prefix.c_str()}) {
        ScopedEnv wine("WINEPREFIX", wineprefix);
        struct Row {
            std::string host, native;
        } rows[] = {
            {"c:\\Core.ini", prefix + "/dosdevices/c:/Core.ini"},
            {"C:\\GPL\\Core.ini", prefix + "/dosdevices/c:/GPL/Core.ini"},
            {"c:GPL", prefix + "/dosdevices/c:/GPL"},
            {"Z:\\tmp", prefix + "/dosdevices/z:/tmp"},
            {"d:\\GPL", "d:/GPL"},  // no such drive: used as it stands
            {"cc:\\GPL", "cc:/GPL"},
            {"1:\\GPL", "1:/GPL"},
        };
        for (const Row& row : rows)
            EXPECT_EQ(NativePath(row.host), row.native)
                << row.host << " with WINEPREFIX=" << (wineprefix ? wineprefix : "(unset)");
        EXPECT_TRUE(FileExists("c:\\GPL\\Core.ini"));
        EXPECT_TRUE(FileExists("C:\\GPL\\\\Core.ini"));
        EXPECT_FALSE(FileExists("c:\\Core.ini"));
    }
}

// Names differing only in letter case, through the file test, the writer and NativePath.

using test::kClient;
using test::kSection;

// Every file of a layout says where it lies, so that a write into the wrong one shows.
std::string Before(const std::string& name) {
    return "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n; " + name + "\r\n";
}
std::string After(const std::string& name) {
    return "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\n; " + name + "\r\n";
}

// Builds a layout below root: "a/b/" is a folder, "a -> b" a symbolic link, anything else a
// file (its folders made on the way).
void Build(const std::string& root, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        if (auto arrow = entry.find(" -> "); arrow != std::string::npos) {
            std::string link = root + "/" + entry.substr(0, arrow);
            std::filesystem::create_directories(std::filesystem::path(link).parent_path());
            EXPECT_EQ(::symlink(entry.substr(arrow + 4).c_str(), link.c_str()), 0) << link;
        } else if (entry.ends_with('/')) {
            std::filesystem::create_directories(root + "/" + entry);
        } else {
            std::filesystem::create_directories(
                std::filesystem::path(root + "/" + entry).parent_path());
            WriteBytes(root + "/" + entry, Before(entry));
        }
    }
}

// Every entry below root with its bytes ("/" for a folder, "->" and the target for a link).
std::map<std::string, std::string> Snapshot(const std::string& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string name = std::filesystem::relative(entry.path(), root).string();
        if (entry.is_symlink())
            entries[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[name] = "/";
        else
            entries[name] = ReadBytes(entry.path());
    }
    return entries;
}

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? resolved : "(missing: " + path + ")";
}

// Of two paths below root that differ in one name only in case, the one whose name its folder
// lists first: which that is depends on the file system, not on the test.
std::string FirstListed(const std::string& root, const std::string& a, const std::string& b) {
    std::size_t from = 0;
    for (;;) {
        std::size_t endA = std::min(a.find('/', from), a.size());
        std::size_t endB = std::min(b.find('/', from), b.size());
        std::string nameA = a.substr(from, endA - from), nameB = b.substr(from, endB - from);
        if (nameA != nameB) {
            std::string folder = root + "/" + a.substr(0, from);
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                std::string name = entry.path().filename().string();
                if (name == nameA) return a;
                if (name == nameB) return b;
            }
            return "(neither listed)";
        }
        if (endA == a.size()) return a;
        from = endA + 1;
    }
}

struct Row {
    const char* name;
    std::vector<std::string> entries;  // the layout, see Build
    std::string folder;                // the folder text; "{root}" is the layout's folder
    bool exists;                       // the file test's answer for folder + "\Core.ini"
    std::string written;               // the file written ("a|b": the one listed first), or ""
                                       // when the write is refused
    bool created = false;              // the write creates written, under the name as typed
};

// Checks one row in a layout of its own: the file test, the folder the chooser starts in, the
// bytes written and that no entry appeared, went or changed but the one written.
void Check(const Row& row) {
    SCOPED_TRACE(row.name);
    TempFolder layout;
    const std::string& root = layout.Path();
    test::ScopedEnv wine("WINEPREFIX", (root + "/wine").c_str());
    Build(root, row.entries);
    std::string folder = row.folder;
    if (folder.starts_with("{root}")) folder = root + folder.substr(6);
    std::string written = row.written;
    if (auto bar = written.find('|'); bar != std::string::npos)
        written = FirstListed(root, written.substr(0, bar), written.substr(bar + 1));
    const std::string hostName = folder + "\\Core.ini";

    char previous[PATH_MAX];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(root.c_str()), 0);  // relative text starts in the layout
    EXPECT_EQ(FileExists(hostName), row.exists) << hostName;
    std::map<std::string, std::string> expected = Snapshot(root);
    if (written.empty()) {
        EXPECT_THROW(TIniFile(hostName).WriteString(kSection, kClient, "5"), Exception);
    } else {
        std::string parent = std::filesystem::path(written).parent_path().string();
        EXPECT_EQ(RealPath(NativePath(folder)), RealPath(root + "/" + parent));
        EXPECT_NO_THROW(TIniFile(hostName).WriteString(kSection, kClient, "5"));
        EXPECT_EQ(expected.count(written), row.created ? 0u : 1u) << written;
        expected[written] =
            row.created ? "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\n" : After(written);
    }
    EXPECT_EQ(Snapshot(root), expected);
    ASSERT_EQ(::chdir(previous), 0);
}

TEST(HostPathCase, NamesDifferingOnlyInCaseAreTheSameFile) {
    const Row rows[] = {
        {"upper-case file", {"GPL/CORE.INI"}, "{root}\\GPL", true, "GPL/CORE.INI"},
        {"lower-case file", {"GPL/core.ini"}, "{root}\\GPL", true, "GPL/core.ini"},
        {"folders in another case",
         {"Games/GPL/Core.ini"},
         "{root}\\games\\gpl",
         true,
         "Games/GPL/Core.ini"},
        {"folders and file in another case, separators doubled and trailing",
         {"Games/GPL/cOrE.InI"},
         "{root}/GAMES\\\\gPl\\",
         true,
         "Games/GPL/cOrE.InI"},
        {"relative folder in another case",
         {"Games/GPL/CORE.INI"},
         "games\\gpl",
         true,
         "Games/GPL/CORE.INI"},
        {"drive letter into a mixed-case prefix",
         {"wine/dosdevices/c: -> ../drive_c", "wine/drive_c/Games/GPL/CORE.INI"},
         "c:\\games\\gpl",
         true,
         "wine/drive_c/Games/GPL/CORE.INI"},
        {"two files differing only in case",
         {"GPL/CORE.INI", "GPL/core.ini"},
         "{root}\\GPL",
         true,
         "GPL/CORE.INI|GPL/core.ini"},
        {"two folders differing only in case",
         {"Gpl/Core.ini", "gpl/Core.ini"},
         "{root}\\GPL",
         true,
         "Gpl/Core.ini|gpl/Core.ini"},
        {"the exact name wins",
         {"GPL/CORE.INI", "GPL/Core.ini", "GPL/core.ini"},
         "{root}\\GPL",
         true,
         "GPL/Core.ini"},
        {"the exact folder wins",
         {"gpl/Core.ini", "GPL/Core.ini"},
         "{root}\\GPL",
         true,
         "GPL/Core.ini"},
        {"a symbolic link on the way, found in another case",
         {"Real/GPL/CORE.INI", "Link -> Real"},
         "{root}\\link\\gpl",
         true,
         "Real/GPL/CORE.INI"},
        {"a case variant that is a folder counts as missing",
         {"GPL/CORE.INI/"},
         "{root}\\gpl",
         false,
         ""},
        {"a case variant that is a file is no folder", {"GPL"}, "{root}\\gpl", false, ""},
        {"a missing file is created as typed in the folder found",
         {"Games/GPL/", "Games/GPL/Core.ini.bak"},
         "{root}\\games\\gpl",
         false,
         "Games/GPL/Core.ini",
         true},
        {"a missing folder is not created in any case",
         {"Games/"},
         "{root}\\games\\gpl",
         false,
         ""},
        // Only ASCII letters fold: an upper-case and a lower-case A umlaut are different names.
        {"letters beyond ASCII keep their case",
         {"\xC3\x84PFEL/Core.ini"},
         "{root}\\\xC3\xA4pfel",
         false,
         ""},
    };
    for (const Row& row : rows) Check(row);
}

}  // namespace
}  // namespace vorsilan
