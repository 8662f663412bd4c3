// The POSIX folder listing: each entry's kind as the listing reports it, the system asked where
// it reports none or a link, and the order of the names.
#include <gtest/gtest.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/DirectoryListing.h"
#include "support/TempFolder.h"
#include "support/platform/TestHooks.h"

namespace vorsilan {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Puts the kinds the listing reports back when a case ends, however it ends.
struct KindsAsReported {
    ~KindsAsReported() { SetListedKindsUnknown(false); }
};

// Every kind of entry, each listed as where it leads: a link to a folder is a folder, a link to
// a file a file, and a link that leads nowhere, a pipe or a name starting with "." that is no
// folder are left out; and the same when the file system reports no entry's kind.
TEST(ListFolder, ListsEachEntryAsWhereItLeads) {
    test::TempFolder temp;
    fs::path folder = temp.Path();
    fs::create_directory(folder / "sub");
    fs::create_directory(folder / ".hidden");
    test::WriteBytes((folder / "file.txt").string(), "x");
    test::WriteBytes((folder / ".dotfile").string(), "x");
    fs::create_directory_symlink("sub", folder / "to-folder");
    fs::create_directory_symlink(folder / "sub", folder / ".to-folder");
    fs::create_symlink("file.txt", folder / "to-file");
    fs::create_symlink(".dotfile", folder / "to-dotfile");
    fs::create_symlink("to-folder", folder / "to-link-to-folder");
    fs::create_symlink("missing", folder / "dangling");
    fs::create_symlink("loop", folder / "loop");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);

    const Names folders{".hidden", ".to-folder", "sub", "to-folder", "to-link-to-folder"};
    const Names files{"file.txt", "to-dotfile", "to-file"};
    KindsAsReported restore;
    for (bool unknown : {false, true}) {
        SetListedKindsUnknown(unknown);
        TFolderListing listing = ListFolder(folder.string());
        EXPECT_EQ(listing.Folders, folders) << "kinds unknown: " << unknown;
        EXPECT_EQ(listing.Files, files) << "kinds unknown: " << unknown;
    }
}

// Letter case aside first, then byte by byte: in a folder of a few names and in one of
// hundreds, names that agree in their first bytes and differ later, in letter case only, or
// beyond 8-bit ASCII.
TEST(ListFolder, SortsWithoutRegardToLetterCaseThenByteByByte) {
    Names few{"b", "B", "a", "A", "ab", "Ab", "a_b", "Z", "_", "\xc3\xa9t\xc3\xa9", "0"};
    Names many = few;
    for (const char* stem :
         {"averyverylongname_", "AVeryVeryLongName_", "averyverylongname_tail", "f", "F", "n"}) {
        for (int i = 0; i < 60; ++i) {
            char tail[8];
            std::snprintf(tail, sizeof tail, "%02d%c", i % 40, i % 3 ? 'x' : 'X');
            many.push_back(stem + std::string(tail));
        }
    }
    std::sort(many.begin(), many.end());
    many.erase(std::unique(many.begin(), many.end()), many.end());
    ASSERT_GT(many.size(), 300U);
    KindsAsReported restore;
    for (const Names& names : {few, many}) {
        test::TempFolder temp;
        for (const std::string& name : names) {
            fs::create_directory(fs::path(temp.Path()) / name);
            test::WriteBytes((fs::path(temp.Path()) / ("file " + name)).string(), "x");
        }
        Names wanted = names, wantedFiles;
        std::sort(wanted.begin(), wanted.end(), [](const std::string& a, const std::string& b) {
            int folded = strcasecmp(a.c_str(), b.c_str());
            return folded != 0 ? folded < 0 : a < b;
        });
        for (const std::string& name : wanted) wantedFiles.push_back("file " + name);
        for (bool unknown : {false, true}) {
            SetListedKindsUnknown(unknown);
            TFolderListing listing = ListFolder(temp.Path());
            EXPECT_EQ(listing.Folders, wanted) << names.size() << " names, unknown " << unknown;
            EXPECT_EQ(listing.Files, wantedFiles) << names.size() << " names, unknown " << unknown;
        }
    }
}

}  // namespace
}  // namespace vorsilan
