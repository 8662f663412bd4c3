/*
 * Exercises TIniFile::WriteString on a POSIX system against a real file in a temporary folder. The
 * usual path is to put exact bytes in Core.ini through its native name, write through a TIniFile
 * given the backslash name, then compare the bytes read back and often the folder listing, which
 * would show a leftover temporary file. Successful edits may change only the addressed key, while
 * refused ones must raise an error and leave the old content. The disk-full case runs its write in
 * a child process and passes the result back as an exit status.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "support/CoreIni.h"
#include "support/ErrorText.h"
#include "support/TempFolder.h"

namespace vorsilan {
namespace {

using test::ErrorText;
using test::kClient;
using test::kSection;
using test::kServer;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

class IniFileTest : public ::testing::Test {
protected:
    // The file name in the program's own form: folder text, then "\Core.ini".
    std::string HostName() const { return dir_.Path() + "\\Core.ini"; }
    // The same file by its POSIX path, so that preparing and checking bytes does not depend on the
    // name translation under test.
    std::string Native() const { return dir_ / "Core.ini"; }

    // Needs Core.ini to exist already as the only entry and to hold before.
    void ExpectRefusedUnchanged(const TIniFile& ini, const std::string& before) {
        EXPECT_EQ(ErrorText([&] { ini.WriteString(kSection, kClient, "5"); }),
                  "Unable to write to " + ini.FileName());
        EXPECT_EQ(ReadBytes(Native()), before);
        EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"Core.ini"})
            << "a temporary file stayed";
    }

    // GoogleTest builds a new fixture for each test, so no file carries over from one test to the
    // next.
    TempFolder dir_;
};

TEST_F(IniFileTest, CreatingAndDestroyingTouchesNothing) {
    // The braces matter: with parentheses this statement would declare a function named HostName
    // instead of creating a temporary.
    TIniFile{HostName()};
    EXPECT_TRUE(dir_.Entries().empty());
}

TEST_F(IniFileTest, BothKeysWrittenWithEveryOtherByteKept) {
    // The blanks around "=" must survive the edit, and the last line has no line end, so "port=1"
    // must be given "\r\n" before the server key can follow it.
    const std::string before =
        "[General]\r\nname=x\r\n\r\n[COMMUNICATIONS]\r\nnet_mdm_client_send_every = 3\r\nport=1";
    WriteBytes(Native(), before);
    TIniFile ini(HostName());
    ini.WriteString(kSection, kClient, "5");
    ini.WriteString(kSection, kServer, "5");
    EXPECT_EQ(ReadBytes(Native()),
              "[General]\r\nname=x\r\n\r\n[COMMUNICATIONS]\r\nnet_mdm_client_send_every = 5\r\n"
              "port=1\r\nnet_mdm_server_send_every=5\r\n");
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"Core.ini"});
}

// Files the Windows profile reader reads differently from a plain "[name]" and "key=value"
// grammar: both writes land where the reader looks, and nothing else changes.
TEST_F(IniFileTest, BothKeysLandWhereTheReaderLooks) {
    // The expected texts also fix finer rules: blanks before a value stay but those after it go
    // with the old value, only the first of two equal keys changes, and a line added to a file
    // with lone CRs ends in "\r\n".
    struct Row {
        const char* what;
        std::string before, after;
    } rows[] = {
        {"text after the header", "[COMMUNICATIONS] ; network\r\nport=1\r\n",
         "[COMMUNICATIONS] ; network\r\nport=1\r\nnet_mdm_client_send_every=5\r\n"
         "net_mdm_server_send_every=5\r\n"},
        {"\\v and \\f as blanks", "\v[COMMUNICATIONS]\f\n\fnet_mdm_server_send_every\v=\v3\f\n",
         "\v[COMMUNICATIONS]\f\n\fnet_mdm_server_send_every\v=\v5\n"
         "net_mdm_client_send_every=5\n"},
        {"keys without \"=\"",
         "[COMMUNICATIONS]\r\nnet_mdm_client_send_every\r\nnet_mdm_server_send_every\r\n"
         "net_mdm_client_send_every=3\r\n",
         "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nnet_mdm_server_send_every=5\r\n"
         "net_mdm_client_send_every=3\r\n"},
        {"lone CR line ends", "[COMMUNICATIONS]\rnet_mdm_client_send_every=3\rport=1\r",
         "[COMMUNICATIONS]\rnet_mdm_client_send_every=5\rport=1\r"
         "net_mdm_server_send_every=5\r\n"},
    };
    for (const Row& row : rows) {
        WriteBytes(Native(), row.before);
        TIniFile ini(HostName());
        ini.WriteString(kSection, kClient, "5");
        ini.WriteString(kSection, kServer, "5");
        EXPECT_EQ(ReadBytes(Native()), row.after) << row.what;
    }
}

TEST_F(IniFileTest, ADeletedFileIsCreatedAgain) {
    TIniFile ini(HostName());
    // With no file there, this write makes both the file and the section header; the next one adds
    // to that section.
    ini.WriteString(kSection, kClient, "3");
    ini.WriteString(kSection, kServer, "3");
    EXPECT_EQ(ReadBytes(Native()),
              "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\nnet_mdm_server_send_every=3\r\n");
}

TEST_F(IniFileTest, DoubledSeparatorAndRelativeNamesReachTheSameFile) {
    WriteBytes(Native(), "[COMMUNICATIONS]\n");
    TIniFile(dir_.Path() + "\\\\Core.ini").WriteString(kSection, kClient, "3");
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(dir_.Path().c_str()), 0);
    TIniFile("\\Core.ini").FileName();  // only the name; nothing is touched
    // A relative name depends on the working directory, which belongs to the whole process, so it
    // is switched only around these calls and then restored.
    TIniFile(".\\Core.ini").WriteString(kSection, kServer, "3");
    ASSERT_EQ(::chdir(previous), 0);
    EXPECT_EQ(ReadBytes(Native()),
              "[COMMUNICATIONS]\nnet_mdm_client_send_every=3\nnet_mdm_server_send_every=3\n");
}

TEST_F(IniFileTest, PermissionBitsKept) {
    WriteBytes(Native(), "[COMMUNICATIONS]\n");
    ::chmod(Native().c_str(), 0640);
    TIniFile(HostName()).WriteString(kSection, kClient, "3");
    struct stat status = {};
    ASSERT_EQ(::stat(Native().c_str(), &status), 0);
    // The mask drops the file-type bits that st_mode also carries, leaving the permission, set-id
    // and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(IniFileTest, SymlinkChainIsWrittenThroughToItsTarget) {
    ::mkdir((dir_ / "real").c_str(), 0700);
    WriteBytes(dir_ / "real/Core.ini", "[COMMUNICATIONS]\n");
    // The relative target counts from the folder holding "middle", while the next link is
    // absolute, so the chain covers both kinds.
    ASSERT_EQ(::symlink("real/Core.ini", (dir_ / "middle").c_str()), 0);
    ASSERT_EQ(::symlink((dir_ / "middle").c_str(), Native().c_str()), 0);
    TIniFile(HostName()).WriteString(kSection, kClient, "5");
    struct stat status = {};
    // lstat looks at the link itself; stat would follow it and could not show that a rename had
    // replaced the link with a plain file.
    ASSERT_EQ(::lstat(Native().c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(::lstat((dir_ / "middle").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(ReadBytes(dir_ / "real/Core.ini"), "[COMMUNICATIONS]\nnet_mdm_client_send_every=5\n");
}

TEST_F(IniFileTest, MissingFolderFailsWithTheNameAsBuilt) {
    TIniFile ini(dir_.Path() + "\\missing\\Core.ini");
    EXPECT_EQ(ErrorText([&] { ini.WriteString(kSection, kClient, "5"); }),
              "Unable to write to " + dir_.Path() + "\\missing\\Core.ini");
    EXPECT_TRUE(dir_.Entries().empty());
}

TEST_F(IniFileTest, ReadOnlyFileIsRefusedUnchanged) {
    const std::string before = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n";
    WriteBytes(Native(), before);
    ::chmod(Native().c_str(), 0444);
    // Renaming a new file over this one needs write permission on the folder only, so mode 0444
    // has an effect only if the writer checks it.
    ExpectRefusedUnchanged(TIniFile(HostName()), before);
}

// A UTF-16 file is written in UTF-16; one cut in the middle of a unit is refused.
TEST_F(IniFileTest, Utf16FileIsEditedInUtf16) {
    // The explicit length is needed because the text contains NUL bytes: 2 for the byte order mark
    // and 5 units of 2 make 12.
    WriteBytes(Native(), std::string("\xFE\xFF\0[\0C\0]\0\r\0\n", 12));
    TIniFile(HostName()).WriteString("C", "k", "5");
    // Five more units (k, =, 5, CR, LF) bring 12 bytes to 22. An octal escape takes at most three
    // digits, so "\0005" is a NUL followed by the character 5.
    EXPECT_EQ(ReadBytes(Native()), std::string("\xFE\xFF\0[\0C\0]\0\r\0\n\0k\0=\0005\0\r\0\n", 22));
}

TEST_F(IniFileTest, Utf16FileOfOddLengthIsRefusedUnchanged) {
    // The mark and five whole units take 12 bytes; the thirteenth is half a unit.
    const std::string before("\xFF\xFE[\0C\0]\0\r\0\n\0\n", 13);
    WriteBytes(Native(), before);
    ExpectRefusedUnchanged(TIniFile(HostName()), before);
}

TEST_F(IniFileTest, FolderNamedCoreIniIsRefused) {
    ::mkdir(Native().c_str(), 0700);
    EXPECT_THROW(TIniFile(HostName()).WriteString(kSection, kClient, "5"), Exception);
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"Core.ini"});
}

// A full disk, simulated with a file-size limit in a child process: the write of the temporary
// file fails part-way, and Core.ini must come through untouched.
TEST_F(IniFileTest, DiskFullLeavesTheFileUnchanged) {
    std::string before = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n";
    // The filler makes the file far larger than the child's 16 KB limit, so a full copy cannot
    // fit.
    before += std::string(64 * 1024, ';') + "\r\n";
    WriteBytes(Native(), before);
    // The limit applies to a whole process and a lowered hard limit cannot normally be raised
    // again, so only a child takes it on.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // By default SIGXFSZ ends the process; once it is ignored, a write beyond the limit fails with
    // EFBIG and the writer can report it.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error =
            ErrorText([&] { TIniFile(HostName()).WriteString(kSection, kClient, "5"); });
        // _exit runs no destructors, so the child does not clean up the fixture that the parent
        // still has to inspect. Status 0 means the expected error, 1 no error and 2 a different
        // one.
        if (error == test::kNoError) ::_exit(1);  // the short write was taken for success
        ::_exit(error == "Unable to write to " + HostName() ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(Native()), before);
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"Core.ini"});
}

}  // namespace
}  // namespace vorsilan
