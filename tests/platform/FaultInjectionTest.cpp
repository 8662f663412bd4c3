// The INI writer and the registry store under failures from outside: a full disk, folders and
// files without permission, links, and very large files. Each case checks that the file was
// either edited exactly or left byte for byte as it was, with the right error.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "TempDir.h"
#include "platform/Exception.h"
#include "platform/FileExists.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"

namespace vorsilan {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

constexpr const char* kSection = "COMMUNICATIONS";
constexpr const char* kClient = "net_mdm_client_send_every";
constexpr uid_t kNobody = 65534;

// Runs body in a child process and returns its exit code (or 128 + signal).
int InChild(const std::function<int()>& body) {
    pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// 0 when the write raised "Unable to write to <name>", 1 when it succeeded, 2 for another error.
int WriteOutcome(const std::string& hostName) {
    try {
        TIniFile(hostName).WriteString(kSection, kClient, "5");
        return 1;
    } catch (const Exception& error) {
        return error.Message() == "Unable to write to " + hostName ? 0 : 2;
    }
}

// Lets the child run as an ordinary user, so that folder permissions bind it as they bind users.
bool BecomeNobody() {
    if (::geteuid() != 0) return true;
    return ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

class FaultInjection : public ::testing::Test {
protected:
    std::string HostName() const { return host + "\\Core.ini"; }
    std::string CoreIni() const { return host + "/Core.ini"; }
    // The entries of the host folder, to prove no temporary file stayed behind.
    std::vector<std::string> HostEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(host))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void SetUp() override {
        ::chmod(dir.Path().c_str(), 0755);
        host = dir / "host";
        ::mkdir(host.c_str(), 0755);
    }

    TempDir dir;
    std::string host;
    const std::string before = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\nport=1\r\n";
    const std::string after = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nport=1\r\n";
};

// A folder that takes no new file, with a writable Core.ini: the only case rewritten in place.
TEST_F(FaultInjection, ReadOnlyFolderWithAWritableFileIsEditedInPlace) {
    WriteBytes(CoreIni(), before);
    struct stat original {};
    ::stat(CoreIni().c_str(), &original);
    if (::geteuid() == 0) {
        ::chown(host.c_str(), kNobody, kNobody);
        ::chown(CoreIni().c_str(), kNobody, kNobody);
    }
    ::chmod(host.c_str(), 0555);
    EXPECT_EQ(InChild([&] { return BecomeNobody() ? WriteOutcome(HostName()) : 98; }), 1);
    EXPECT_EQ(ReadBytes(CoreIni()), after);
    struct stat now {};
    ::stat(CoreIni().c_str(), &now);
    EXPECT_EQ(now.st_ino, original.st_ino) << "rewritten where it stands";
    EXPECT_EQ(HostEntries(), std::vector<std::string>{"Core.ini"});
}

TEST_F(FaultInjection, ReadOnlyFolderWithAWritableFileAndAFullDiskStaysUnchanged) {
    std::string big = before + std::string(32 * 1024, ';') + "\r\n";
    WriteBytes(CoreIni(), big);
    if (::geteuid() == 0) {
        ::chown(host.c_str(), kNobody, kNobody);
        ::chown(CoreIni().c_str(), kNobody, kNobody);
    }
    ::chmod(host.c_str(), 0555);
    // The new text is longer than the old; the limit sits between the two sizes.
    int outcome = InChild([&] {
        if (!BecomeNobody()) return 98;
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{big.size(), big.size()};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            TIniFile(HostName()).WriteString(kSection, "a_new_key_that_needs_room", "1");
            return 1;
        } catch (const Exception&) {
            return 0;
        }
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(ReadBytes(CoreIni()), big);
}

TEST_F(FaultInjection, ReadOnlyFolderWithoutCoreIniCannotCreateIt) {
    if (::geteuid() == 0) ::chown(host.c_str(), kNobody, kNobody);
    ::chmod(host.c_str(), 0555);
    EXPECT_EQ(InChild([&] { return BecomeNobody() ? WriteOutcome(HostName()) : 98; }), 0);
    EXPECT_TRUE(HostEntries().empty());
}

TEST_F(FaultInjection, NoPermissionOnTheFileLeavesItUnchanged) {
    WriteBytes(CoreIni(), before);
    ::chmod(CoreIni().c_str(), 0644);  // root's file: others may read, not write
    EXPECT_EQ(InChild([&] { return BecomeNobody() ? WriteOutcome(HostName()) : 98; }),
              ::geteuid() == 0 ? 0 : 1);
    if (::geteuid() == 0) {
        EXPECT_EQ(ReadBytes(CoreIni()), before);
    }
}

// Names in another letter case are found by listing the folder; a folder that may be searched
// but not listed still yields its exact names, and one that may not be searched yields nothing.
// Neither fails any other way than with a plain "no".
TEST_F(FaultInjection, FoldersWithoutPermissionFindExactNamesOnly) {
    WriteBytes(CoreIni(), before);
    ::mkdir((host + "/GPL").c_str(), 0755);
    WriteBytes(host + "/GPL/CORE.INI", before);
    auto found = [&] {
        if (!BecomeNobody()) return 98;
        int bits = 0;
        if (FileExists(host + "\\Core.ini")) bits |= 1;
        if (FileExists(host + "\\CORE.INI")) bits |= 2;       // needs a listing of host
        if (FileExists(host + "\\gpl\\Core.ini")) bits |= 4;  // needs a listing of host
        if (FileExists(host + "\\GPL\\Core.ini")) bits |= 8;  // needs a listing of GPL only
        if (WriteOutcome(host + "\\CORE.INI") == 0) bits |= 16;
        return bits;
    };
    ::chmod(host.c_str(), 0711);  // others may search, not list
    EXPECT_EQ(InChild(found), 1 | 8 | 16);
    ::chmod(host.c_str(), 0700);  // others may do neither
    EXPECT_EQ(InChild(found), 16);
    ::chmod(host.c_str(), 0755);
    EXPECT_EQ(HostEntries(), (std::vector<std::string>{"Core.ini", "GPL"}));
    EXPECT_EQ(ReadBytes(CoreIni()), before);
    EXPECT_EQ(ReadBytes(host + "/GPL/CORE.INI"), before);
}

// A real full disk: a small tmpfs, which only root may mount.
TEST_F(FaultInjection, FullTmpfsLeavesTheFileUnchanged) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    if (::mount("tmpfs", host.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "tmpfs mount refused here: " << std::strerror(errno);
    std::string big = before + std::string(100 * 1024, ';') + "\r\n";
    WriteBytes(CoreIni(), big);
    WriteBytes(host + "/filler", std::string(120 * 1024, 'x'));  // leaves less than a copy needs
    EXPECT_EQ(WriteOutcome(HostName()), 0);
    EXPECT_EQ(ReadBytes(CoreIni()), big);
    EXPECT_EQ(HostEntries(), (std::vector<std::string>{"Core.ini", "filler"}));
    ::unlink((host + "/filler").c_str());
    EXPECT_EQ(WriteOutcome(HostName()), 1);  // with room again, the same write succeeds
    EXPECT_EQ(ReadBytes(CoreIni()).substr(0, after.size() - 2), after.substr(0, after.size() - 2));
    ::umount2(host.c_str(), MNT_DETACH);
}

// A hard link is split: Core.ini gets the new text, crash-safely, and the other name keeps the
// old one. Writing in place would keep the names together but could leave both half-written.
TEST_F(FaultInjection, HardLinkedFileIsReplacedAndTheOtherNameKeepsTheOldText) {
    WriteBytes(CoreIni(), before);
    ASSERT_EQ(::link(CoreIni().c_str(), (dir / "backup.ini").c_str()), 0);
    EXPECT_EQ(WriteOutcome(HostName()), 1);
    EXPECT_EQ(ReadBytes(CoreIni()), after);
    EXPECT_EQ(ReadBytes(dir / "backup.ini"), before);
}

TEST_F(FaultInjection, DanglingSymlinkCreatesItsTarget) {
    ASSERT_EQ(::symlink("real.ini", CoreIni().c_str()), 0);
    EXPECT_EQ(WriteOutcome(HostName()), 1);
    struct stat status {};
    ASSERT_EQ(::lstat(CoreIni().c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(ReadBytes(host + "/real.ini"), "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\n");
}

TEST_F(FaultInjection, SymlinkLoopIsRefused) {
    ASSERT_EQ(::symlink("Core.ini", CoreIni().c_str()), 0);
    EXPECT_EQ(WriteOutcome(HostName()), 0);
}

TEST_F(FaultInjection, FiftyMegabyteFileIsEditedExactly) {
    std::string filler;
    filler.reserve(50u << 20);
    while (filler.size() < (50u << 20)) filler += "key_" + std::to_string(filler.size()) + "=x\r\n";
    WriteBytes(CoreIni(), "[OTHER]\r\n" + filler + before);
    EXPECT_EQ(WriteOutcome(HostName()), 1);
    EXPECT_EQ(ReadBytes(CoreIni()), "[OTHER]\r\n" + filler + after);
}

TEST_F(FaultInjection, OneVeryLongLineIsKept) {
    std::string line(8u << 20, 'v');
    WriteBytes(CoreIni(), "[A]\nk=" + line);
    EXPECT_EQ(WriteOutcome(HostName()), 1);
    EXPECT_EQ(ReadBytes(CoreIni()),
              "[A]\nk=" + line + "\n[COMMUNICATIONS]\nnet_mdm_client_send_every=5\n");
}

// The store under the same kind of failure.
TEST_F(FaultInjection, StoreSaveOnAFullDiskLeavesTheStoreUnchanged) {
    std::string store = dir / "store.reg";
    std::string text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n\"Path\"=\"x\"\n; " +
                       std::string(64 * 1024, 'c') + "\n";
    WriteBytes(store, text);
    int outcome = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        TRegistry registry{RegistryStore(store)};
        registry.SetRootKey(RootKey::LocalMachine);
        if (!registry.OpenKey("\\Software\\Harvask")) return 3;
        try {
            registry.WriteString("Path", "y");
            return 1;
        } catch (const ERegistryException& error) {
            return error.Message() == "Failed to set data for 'Path'" ? 0 : 2;
        }
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(ReadBytes(store), text);
}

}  // namespace
}  // namespace vorsilan
