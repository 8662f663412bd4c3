/*
 * Checks how host text with backslashes and drive letters becomes a native path, and which of
 * those paths count as existing files. The cases build real folders, links and a small Wine prefix
 * in temporary folders, then compare results row by row. Some of them change the environment or
 * the current folder, which belong to the whole process, so they must not run beside each other in
 * threads.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempDir.h"
#include "platform/FileExists.h"
#include "platform/HostPath.h"

namespace vorsilan {
namespace {

using testing::TempDir;
using testing::WriteBytes;

// Spaces are kept, even at the start of the text or before a separator, and relative text stays
// relative.
TEST(NativePath, BackslashesAreSeparatorsAndRunsCountAsOne) {
    TempDir prefix;  // a Wine prefix without drives: drive letters stay as they stand
    testing::ScopedEnv wine("WINEPREFIX", prefix.Path().c_str());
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
    TempDir home;
    // Placed under the temporary HOME, so the same prefix can be found by default as well as by
    // name.
    const std::string prefix = home / ".wine";
    ::mkdir(prefix.c_str(), 0700);
    ::mkdir((prefix + "/drive_c").c_str(), 0700);
    ::mkdir((prefix + "/dosdevices").c_str(), 0700);
    ::symlink("../drive_c", (prefix + "/dosdevices/c:").c_str());
    ::symlink("/", (prefix + "/dosdevices/z:").c_str());
    ::mkdir((prefix + "/drive_c/GPL").c_str(), 0700);
    WriteBytes(prefix + "/drive_c/GPL/Core.ini", "");
    testing::ScopedEnv homeEnv("HOME", home.Path().c_str());

    // Null and empty WINEPREFIX must both fall back to .wine under HOME; the last round names that
    // folder outright. All three rounds expect the same paths.
    for (const char* wineprefix : {static_cast<const char*>(nullptr), "", prefix.c_str()}) {
        testing::ScopedEnv wine("WINEPREFIX", wineprefix);
        // The result goes through the link in dosdevices without resolving it, and the letter is
        // lowered to match the link's name: "C:\GPL" gives "dosdevices/c:/GPL". "c:GPL" gains the
        // missing separator. Only a single letter before the colon is a drive, so "cc:" and "1:"
        // stay as text.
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
        // The path is mapped although no such file exists: the mapping depends on the drive's
        // link, not on the file.
        EXPECT_FALSE(FileExists("c:\\Core.ini"));
    }
}

class FileExistsTest : public ::testing::Test {
protected:
    TempDir dir;
};

// Links are judged by their target: one to a file counts, one to a folder or to nothing does not.
// Errors from the system, such as a file used as a folder or a name that is too long, give false.
TEST_F(FileExistsTest, TrueForFilesOfAnyKindButFolders) {
    WriteBytes(dir / "Core.ini", "x");
    WriteBytes(dir / ".hidden", "");
    WriteBytes(dir / "readonly", "");
    ::chmod((dir / "readonly").c_str(), 0444);
    ::mkdir((dir / "folder").c_str(), 0700);
    ::mkdir((dir / "host").c_str(), 0700);
    ::mkdir((dir / "host/Core.ini").c_str(), 0700);
    ::symlink((dir / "Core.ini").c_str(), (dir / "link").c_str());
    ::symlink((dir / "missing").c_str(), (dir / "dangling").c_str());
    ::symlink((dir / "folder").c_str(), (dir / "folderlink").c_str());

    struct Row {
        std::string path;
        bool exists;
    } rows[] = {
        {dir.Path() + "\\Core.ini", true},
        {dir.Path() + "\\\\Core.ini", true},  // doubled separator counts as one
        {dir.Path() + "\\.\\Core.ini", true},
        {dir.Path() + "/.hidden", true},
        {dir.Path() + "/readonly", true},
        {dir.Path() + "/link", true},
        {dir.Path() + "\\host\\Core.ini", false},  // a folder named Core.ini is no file
        {dir.Path() + "/folder", false},
        {dir.Path() + "/folderlink", false},
        {dir.Path() + "/dangling", false},
        {dir.Path() + "/missing", false},
        {dir.Path() + "/nofolder/Core.ini", false},
        {dir.Path() + "/Core.ini/Core.ini", false},  // a file used as a folder
        {"", false},
        {std::string(5000, 'a'), false},  // a name too long for the system
    };
    for (const Row& row : rows) EXPECT_EQ(FileExists(row.path), row.exists) << row.path;
}

TEST_F(FileExistsTest, RelativeTextIsResolvedAgainstTheCurrentFolder) {
    ::mkdir((dir / "host").c_str(), 0700);
    WriteBytes(dir / "host/Core.ini", "");
    // Kept to go back to at the end, since the current folder would otherwise stay changed for
    // later tests.
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    // The checks between the two chdir calls are EXPECT, not ASSERT: a failure must not return
    // before the old folder is restored.
    EXPECT_TRUE(FileExists("host\\Core.ini"));
    EXPECT_TRUE(FileExists("host\\\\Core.ini"));  // folder text with a trailing separator
    // Whether the root holds a Core.ini depends on the machine, so the two spellings are compared
    // with each other and not with a fixed answer.
    EXPECT_EQ(FileExists("\\Core.ini"), FileExists("/Core.ini"));  // empty folder: the root
    ASSERT_EQ(::chdir(previous), 0);
}

}  // namespace
}  // namespace vorsilan
