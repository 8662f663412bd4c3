// The file test on Windows with names outside the ANSI code page: the folder check must find
// Core.ini where the code page's calls cannot even name it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/FileExists.h"
#include "support/CodePage.h"
#include "support/TempFolder.h"

namespace vorsilan {
namespace {

using test::WideText;

// An empty file, with the folders above it that are missing.
void MakeFile(const std::string& path) {
    for (auto cut = path.find('\\', 3); cut != std::string::npos; cut = path.find('\\', cut + 1))
        ::CreateDirectoryW(WideText(path.substr(0, cut)).c_str(), nullptr);
    HANDLE file = ::CreateFileW(WideText(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    ::CloseHandle(file);
}

class FileExistsNames : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(name.empty()) << test::NoNameOutsideCodePage(); }

    test::TempFolder temp;
    std::string name = test::NameOutsideCodePage();
};

TEST_F(FileExistsNames, CoreIniIsFoundInAFolderNamedOutsideTheCodePage) {
    std::string folder = temp.Path() + "\\" + name;
    MakeFile(folder + "\\Core.ini");
    MakeFile(folder + "\\" + name + "\\Other.ini");
    std::string path = folder + "\\Core.ini";
    WIN32_FIND_DATAA found;
    EXPECT_EQ(::FindFirstFileA(path.c_str(), &found), INVALID_HANDLE_VALUE)
        << "the code page's search cannot name the folder";
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(folder + "\\" + name)) << "a folder is no file";
    EXPECT_FALSE(FileExists(folder + "\\" + name + "\\Core.ini"));
}

TEST_F(FileExistsNames, CoreIniIsFoundAsTheCopyOfAUserNamedOutsideTheCodePage) {
    // The user's own folder carries the name, and so does the host's below Program Files, which
    // holds no Core.ini of its own.
    std::string programs = temp.Path() + "\\Program Files";
    std::string local = temp.Path() + "\\" + name + "\\AppData\\Local";
    test::ScopedWideEnv programFiles(L"ProgramFiles", WideText(programs));
    test::ScopedWideEnv localAppData(L"LOCALAPPDATA", WideText(local));
    MakeFile(programs + "\\" + name + "\\Other.ini");
    MakeFile(local + "\\VirtualStore" + programs.substr(2) + "\\" + name + "\\Core.ini");
    EXPECT_TRUE(FileExists(programs + "\\" + name + "\\Core.ini"));
}

}  // namespace
}  // namespace vorsilan
