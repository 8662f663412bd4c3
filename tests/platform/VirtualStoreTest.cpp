// Where the user's copy of a file lies when Windows virtualizes its folder for the host.
#include <gtest/gtest.h>

#include "platform/VirtualStore.h"

namespace vorsilan {
namespace {

const VirtualizedFolders kFolders{
    {"C:\\Program Files", "C:\\Program Files (x86)", "C:\\ProgramData", "C:\\Windows"},
    "C:\\Users\\ann\\AppData\\Local\\VirtualStore"};

struct CopyRow {
    const char* path;
    const char* copy;
};

TEST(VirtualStore, CopyPathOfEachKindOfPath) {
    const CopyRow rows[] = {
        {"C:\\Program Files (x86)\\GPL\\Core.ini",
         "C:\\Users\\ann\\AppData\\Local\\VirtualStore\\Program Files (x86)\\GPL\\Core.ini"},
        {"C:\\Program Files\\GPL\\Core.ini",
         "C:\\Users\\ann\\AppData\\Local\\VirtualStore\\Program Files\\GPL\\Core.ini"},
        {"c:\\program files\\GPL\\Core.ini",  // letter case does not matter
         "C:\\Users\\ann\\AppData\\Local\\VirtualStore\\program files\\GPL\\Core.ini"},
        {"C:/Program Files//GPL\\\\Core.ini",  // nor the form of the separators
         "C:\\Users\\ann\\AppData\\Local\\VirtualStore\\Program Files\\GPL\\Core.ini"},
        {"C:\\ProgramData\\GPL\\Core.ini",
         "C:\\Users\\ann\\AppData\\Local\\VirtualStore\\ProgramData\\GPL\\Core.ini"},
        {"C:\\Windows\\Core.ini",
         "C:\\Users\\ann\\AppData\\Local\\VirtualStore\\Windows\\Core.ini"},
        {"C:\\Program Files Extra\\GPL\\Core.ini", ""},  // only whole folder names match
        {"C:\\Program Files", ""},                       // the folder itself has no copy
        {"C:\\Program Files\\", ""},
        {"C:\\Games\\GPL\\Core.ini", ""},
        {"D:\\Program Files\\GPL\\Core.ini", ""},  // another drive
        {"\\\\server\\Program Files\\Core.ini", ""},
        {"Program Files\\GPL\\Core.ini", ""},  // relative
        {"", ""},
    };
    for (const CopyRow& row : rows)
        EXPECT_EQ(VirtualStoreCopyPath(row.path, kFolders), row.copy) << "path " << row.path;
}

TEST(VirtualStore, NoCopyWithoutAStoreFolder) {
    VirtualizedFolders noStore{kFolders.folders, ""};
    EXPECT_EQ(VirtualStoreCopyPath("C:\\Program Files\\GPL\\Core.ini", noStore), "");
    VirtualizedFolders noFolders{{}, kFolders.store};
    EXPECT_EQ(VirtualStoreCopyPath("C:\\Program Files\\GPL\\Core.ini", noFolders), "");
}

}  // namespace
}  // namespace vorsilan
