/*
 * Checks FileExists on POSIX against real files, folders and symbolic links. Each test builds its
 * entries in the fixture's temporary folder, then asks about them in paths with backslashes or
 * slashes. One test runs a table of paths; the other moves the process into that folder to ask by
 * relative text, and moves back at the end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileExists.h"
#include "support/TempFolder.h"

namespace vorsilan {
namespace {

using test::TempFolder;
using test::WriteBytes;

class FileExistsTest : public ::testing::Test {
protected:
    TempFolder dir_;
};

TEST_F(FileExistsTest, TrueForFilesOfAnyKindButFolders) {
    WriteBytes(dir_ / "Core.ini", "x");
    WriteBytes(dir_ / ".hidden", "");
    WriteBytes(dir_ / "readonly", "");
    ::chmod((dir_ / "readonly").c_str(), 0444);
    ::mkdir((dir_ / "folder").c_str(), 0700);
    ::mkdir((dir_ / "host").c_str(), 0700);
    ::mkdir((dir_ / "host/Core.ini").c_str(), 0700);
    ASSERT_EQ(::symlink((dir_ / "Core.ini").c_str(), (dir_ / "link").c_str()), 0);
    // symlink() does not check its target, so this succeeds and leaves a link to nothing.
    ASSERT_EQ(::symlink((dir_ / "missing").c_str(), (dir_ / "dangling").c_str()), 0);
    ASSERT_EQ(::symlink((dir_ / "folder").c_str(), (dir_ / "folderlink").c_str()), 0);

    // A backslash is an ordinary name character to POSIX, so "\host\Core.ini" reaches the folder
    // host/Core.ini only once translated.
    struct Row {
        std::string path;
        bool exists;
    } rows[] = {
        {dir_.Path() + "\\Core.ini", true},
        {dir_.Path() + "\\\\Core.ini", true},  // doubled separator counts as one
        {dir_.Path() + "\\.\\Core.ini", true},
        {dir_.Path() + "/.hidden", true},
        {dir_.Path() + "/readonly", true},
        {dir_.Path() + "/link", true},
        {dir_.Path() + "\\host\\Core.ini", false},  // a folder named Core.ini is no file
        {dir_.Path() + "/folder", false},
        {dir_.Path() + "/folderlink", false},
        {dir_.Path() + "/dangling", false},
        {dir_.Path() + "/missing", false},
        {dir_.Path() + "/nofolder/Core.ini", false},
        {dir_.Path() + "/Core.ini/Core.ini", false},  // a file used as a folder
        {"", false},
        {std::string(5000, 'a'), false},  // a name too long for the system
    };
    for (const Row& row : rows) EXPECT_EQ(FileExists(row.path), row.exists) << row.path;
}

TEST_F(FileExistsTest, RelativeTextIsResolvedAgainstTheCurrentFolder) {
    ::mkdir((dir_ / "host").c_str(), 0700);
    WriteBytes(dir_ / "host/Core.ini", "");
    char previous[4096];
    // The current folder is shared by the whole process, so it is saved for the last step; the
    // EXPECTs between do not end the test when they fail.
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(dir_.Path().c_str()), 0);
    EXPECT_TRUE(FileExists("host\\Core.ini"));
    EXPECT_TRUE(FileExists("host\\\\Core.ini"));  // folder text with a trailing separator
    // Whether the root holds a Core.ini depends on the machine, so the two spellings are compared
    // with each other.
    EXPECT_EQ(FileExists("\\Core.ini"), FileExists("/Core.ini"));  // empty folder: the root
    ASSERT_EQ(::chdir(previous), 0);
}

}  // namespace
}  // namespace vorsilan
