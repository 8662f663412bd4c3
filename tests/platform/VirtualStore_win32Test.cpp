// Where the user's copy of a file lies on Windows when the names, the user's own folder among
// them, are outside the ANSI code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/VirtualStore_p.h"
#include "support/CodePage.h"
#include "support/TempFolder.h"

namespace vorsilan {
namespace {

using test::WideText;

TEST(UserCopyPathNames, NamesOutsideTheCodePageAreMappedWhole) {
    std::string name = test::NameOutsideCodePage();
    ASSERT_FALSE(name.empty()) << test::NoNameOutsideCodePage();
    test::TempFolder temp;
    std::string local = "C:\\users\\" + name + "\\AppData\\Local";
    std::string store = local + "\\VirtualStore";
    test::ScopedWideEnv localAppData(L"LOCALAPPDATA", WideText(local));
    char ansi[MAX_PATH] = {};
    ::GetEnvironmentVariableA("LOCALAPPDATA", ansi, MAX_PATH);
    EXPECT_NE(ansi, local) << "the code page's call cannot give the user's folder";

    // A folder of the host named in full, and one named from the current folder, which is
    // itself named outside the code page.
    std::string programs = temp.Path() + "\\" + name;
    ASSERT_TRUE(::CreateDirectoryW(WideText(programs).c_str(), nullptr));
    test::ScopedWideEnv programFiles(L"ProgramFiles", WideText(programs));
    wchar_t previous[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryW(WideText(programs).c_str()));
    struct Row {
        std::string path, copy;
    } rows[] = {
        {programs + "\\GPL\\Core.ini", store + programs.substr(2) + "\\GPL\\Core.ini"},
        {name + "\\Core.ini", store + programs.substr(2) + "\\" + name + "\\Core.ini"},
        {temp.Path() + "\\Core.ini", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(UserCopyPath(row.path), row.copy) << row.path;
    ::SetCurrentDirectoryW(previous);
}

}  // namespace
}  // namespace vorsilan
