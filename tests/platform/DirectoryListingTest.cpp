#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/DirectoryListing.h"
#include "support/TempFolder.h"

// The path arithmetic of both forms, the same in every build: the chooser walks the Windows form
// on Windows and on a Wine drive, and the POSIX form elsewhere.
namespace vorsilan {
namespace {

TEST(FolderPaths, RootParentAndNameInBothForms) {
    struct Row {
        const char* path;
        const char* root;
        const char* parent;
        const char* name;
    } rows[] = {
        {"/", "/", "", "/"},
        {"/home", "/", "/", "home"},
        {"/home/ann/GPL", "/", "/home/ann", "GPL"},
        {"c:\\", "c:\\", "", "c:\\"},
        {"C:\\Games", "C:\\", "C:\\", "Games"},
        {"c:\\Games\\GPL", "c:\\", "c:\\Games", "GPL"},
        {"\\\\server\\share\\", "\\\\server\\share\\", "", "\\\\server\\share\\"},
        {"\\\\server\\share\\GPL", "\\\\server\\share\\", "\\\\server\\share\\", "GPL"},
        {"\\\\server\\share\\a\\b", "\\\\server\\share\\", "\\\\server\\share\\a", "b"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FolderRoot(row.path), row.root) << row.path;
        EXPECT_EQ(ParentFolder(row.path), row.parent) << row.path;
        EXPECT_EQ(FolderName(row.path), row.name) << row.path;
    }
}

TEST(FolderPaths, SubFolderTakesTheFolderFormsSeparator) {
    struct Row {
        const char* folder;
        const char* name;
        const char* path;
    } rows[] = {
        {"/", "home", "/home"},
        {"/home", "ann", "/home/ann"},
        {"c:\\", "Games", "c:\\Games"},
        {"C:\\Games", "GPL", "C:\\Games\\GPL"},
        {"\\\\server\\share\\", "GPL", "\\\\server\\share\\GPL"},
    };
    for (const Row& row : rows) EXPECT_EQ(SubFolder(row.folder, row.name), row.path) << row.folder;
}

TEST(FolderPaths, IsWithinIgnoresLetterCaseInTheWindowsFormOnly) {
    struct Row {
        const char* path;
        const char* root;
        bool within;
    } rows[] = {
        {"/", "/", true},
        {"/media/usb/GPL", "/", true},
        {"/media/usb", "/media/usb", true},
        {"/media/usb/GPL", "/media/usb", true},
        {"/media/usb2", "/media/usb", false},
        {"/Media/usb", "/media/usb", false},
        {"c:\\Games", "C:\\", true},
        {"C:\\", "c:\\", true},
        {"d:\\Games", "C:\\", false},
        {"c:\\Games", "/", false},
        {"/c:", "c:\\", false},
        {"\\\\server\\share\\GPL", "\\\\SERVER\\share\\", true},
        {"c:\\GamesX", "c:\\Games", false},
        {"c:\\games\\GPL", "c:\\Games", true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsWithin(row.path, row.root), row.within) << row.path << " in " << row.root;
}

// A folder's subfolders and its plain files, each group in order without regard to letter case,
// in a folder of a few entries and in one of hundreds.
TEST(ListFolder, SubfoldersAndFilesEachInOrder) {
    for (int count : {3, 400}) {
        test::TempFolder temp;
        std::filesystem::path folder = temp.Path();
        std::vector<std::string> folders, files;
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, i % 2 ? "Folder%04d" : "folder%04d", i);
            folders.push_back(name);
            std::snprintf(name, sizeof name, i % 3 ? "file%04d.txt" : "FILE%04d.TXT", i);
            files.push_back(name);
        }
        // Made backwards, so that no file system lists them in order by chance.
        for (int i = count - 1; i >= 0; --i) {
            std::filesystem::create_directory(folder / folders[i]);
            test::WriteBytes(folder / files[i], "x");
        }
        TFolderListing listing = ListFolder(temp.Path());
        EXPECT_EQ(listing.Folders, folders) << count;
        EXPECT_EQ(listing.Files, files) << count;
    }
}

// The reason a folder cannot be entered is the system's own text, full stop and all where it has
// one (the error box decides the closing one), without the line break Windows ends it with.
TEST(FolderErrorText, TheSystemsWordsWithoutALineBreak) {
    test::TempFolder temp;
    std::error_code missing = FolderError(temp.Path() + "\\missing");
    ASSERT_TRUE(missing);
    for (const std::error_code& error :
         {missing, std::error_code(EACCES, std::generic_category())}) {
        std::string text = FolderErrorText(error);
        ASSERT_FALSE(text.empty()) << error.value();
        EXPECT_EQ(text.find_last_of("\r\n"), std::string::npos) << text;
        EXPECT_NE(text.back(), ' ') << text;
    }
}

}  // namespace
}  // namespace vorsilan
