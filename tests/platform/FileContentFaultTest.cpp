// The INI writer and the registry store under failures from outside: a full disk, a disk that
// fails to flush, folders and files without permission, links, and very large files. Each case
// checks that the file was either edited exactly or left byte for byte as it was, with the right
// error.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>

#include "platform/Exception.h"
#include "platform/FileExists.h"
#include "platform/IniFile.h"
#include "platform/NativeFile.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "support/CoreIni.h"
#include "support/ErrorText.h"
#include "support/TempFolder.h"
#include "support/platform/TestHooks.h"

namespace vorsilan {
namespace {

using test::ErrorText;
using test::kClient;
using test::kSection;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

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
int WriteOutcome(const std::string& hostName, const char* key = kClient, const char* value = "5") {
    std::string error = ErrorText([&] { TIniFile(hostName).WriteString(kSection, key, value); });
    if (error == test::kNoError) return 1;
    return error == "Unable to write to " + hostName ? 0 : 2;
}

// The same for a store save of Path under HKEY_LOCAL_MACHINE\Software\Harvask, which must exist:
// 0 for "Failed to set data for 'Path'", 1 for success, 2 for another error, 3 when the key
// did not open.
int StoreWriteOutcome(const std::string& store) {
    TRegistry registry{RegistryStore(store)};
    registry.SetRootKey(RootKey::LocalMachine);
    if (!registry.OpenKey("\\Software\\Harvask")) return 3;
    std::string error = ErrorText<ERegistryException>([&] { registry.WriteString("Path", "y"); });
    if (error == test::kNoError) return 1;
    return error == "Failed to set data for 'Path'" ? 0 : 2;
}

#if defined(__x86_64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_AARCH64;
#elif defined(__i386__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_I386;
#endif

// Makes every fsync and fdatasync of this process fail with EIO, as a failing disk reports a
// write it lost. It cannot be undone, so only a child process may call it. False when the system
// refuses the filter.
bool FailEveryFlush() {
#ifdef __NR_fdatasync
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),  // numbers of another ABI mean other calls
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0 && ::fsync(0) != 0 &&
           errno == EIO;
#else
    return false;
#endif
}

// Makes the system refuse unnamed files (openat with O_TMPFILE fails with EOPNOTSUPP), as a file
// system without them does, so the writer takes named temporary files. Only a child may call it.
// False when the system refuses the filter.
bool RefuseUnnamedFiles() {
    // O_TMPFILE's own bit; the macro adds O_DIRECTORY, which every folder listing opens with.
    constexpr std::uint32_t kUnnamedFlag = 020000000;
    static_assert((O_TMPFILE & kUnnamedFlag) != 0 && (O_DIRECTORY & kUnnamedFlag) == 0);
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),  // the flags
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kUnnamedFlag, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        return false;
    int fd = ::open("/tmp", O_TMPFILE | O_WRONLY, 0600);
    if (fd >= 0) ::close(fd);
    return fd < 0 && errno == EOPNOTSUPP;
}

// Lets the child run as an ordinary user, so that folder permissions bind it as they bind users.
bool BecomeNobody() {
    if (::geteuid() != 0) return true;
    return ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Kills this process with SIGSYS at its first listing of a folder (getdents64, getdents). Only
// a child may call it. False when the system refuses the filter.
bool KillAtAnyListing() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#ifdef __NR_getdents
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_getdents, 1, 0),
#else
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_getdents64, 1, 0),
#endif
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_getdents64, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

constexpr const char* kServer = "net_mdm_server_send_every";

// What OK writes once the dialog has its folder and rate, with the same calls: both keys in one
// change of Core.ini, then Path and Type in one save of the store. 1 when both succeed.
int OkOutcome(const std::string& hostName, const std::string& store, const char* rate,
              const std::string& path, const char* type) {
    std::string error = ErrorText([&] {
        const IniValue keys[] = {{kSection, kClient, rate}, {kSection, kServer, rate}};
        TIniFile(hostName).WriteStrings(keys);
        TRegistry registry{RegistryStore(store)};
        registry.SetRootKey(RootKey::LocalMachine);
        registry.OpenKey("\\Software\\Harvask");
        const RegString choices[] = {{"Path", path}, {"Type", type}};
        registry.WriteStrings(choices);
    });
    return error == test::kNoError ? 1 : 0;
}

// Path and Type as the store holds them.
std::pair<std::string, std::string> StoredChoices(const std::string& store) {
    TRegistry registry{RegistryStore(store)};
    registry.SetRootKey(RootKey::LocalMachine);
    registry.OpenKey("\\Software\\Harvask");
    return {registry.ReadString("Path"), registry.ReadString("Type")};
}

const std::string kStoreText =
    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n\"Path\"=\"c:\\\\a\"\n\"Type\"=\"0\"\n";

class FaultInjection : public ::testing::Test {
protected:
    std::string HostName() const { return host_ + "\\Core.ini"; }
    std::string CoreIni() const { return host_ + "/Core.ini"; }
    // The entries of the host folder, to prove no temporary file stayed behind.
    std::vector<std::string> HostEntries() const { return TempFolder::EntriesOf(host_); }
    void SetUp() override {
        ::chmod(dir_.Path().c_str(), 0755);
        host_ = dir_ / "host";
        ::mkdir(host_.c_str(), 0755);
    }
    // Makes the host folder take no new file while Core.ini stays writable, for a child that
    // calls BecomeNobody first.
    void MakeTheFolderReadOnly() {
        if (::geteuid() == 0) {
            EXPECT_EQ(::chown(host_.c_str(), kNobody, kNobody), 0);
            EXPECT_EQ(::chown(CoreIni().c_str(), kNobody, kNobody), 0);
        }
        ::chmod(host_.c_str(), 0555);
    }
    // Skips the test where the system refuses the filter that fails every flush.
    static bool FlushFailuresRefused() {
        return InChild([] { return FailEveryFlush() ? 0 : 1; }) != 0;
    }

    TempFolder dir_;
    std::string host_;
    const std::string before_{test::kSmallBefore};
    const std::string after_{test::kSmallAfter};
};

// A folder that takes no new file, with a writable Core.ini: the only case rewritten in place.
// A new text shorter than the old must leave none of the old tail behind.
TEST_F(FaultInjection, ReadOnlyFolderWithAWritableFileIsEditedInPlace) {
    struct Row {
        const char* what;
        std::string text;
        const char* value;
        std::string edited;
    } rows[] = {
        {"same length", before_, "5", after_},
        {"shorter", "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=10 ; old\r\nport=1\r\n", "3",
         "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\nport=1\r\n"},
    };
    for (const Row& row : rows) {
        ::chmod(host_.c_str(), 0755);
        WriteBytes(CoreIni(), row.text);
        struct stat first = {};
        ::stat(CoreIni().c_str(), &first);
        MakeTheFolderReadOnly();
        EXPECT_EQ(InChild([&] {
                      return BecomeNobody() ? WriteOutcome(HostName(), kClient, row.value) : 98;
                  }),
                  1)
            << row.what;
        EXPECT_EQ(ReadBytes(CoreIni()), row.edited) << row.what;
        struct stat now = {};
        ::stat(CoreIni().c_str(), &now);
        EXPECT_EQ(now.st_ino, first.st_ino) << row.what << ": rewritten where it stands";
        EXPECT_EQ(HostEntries(), std::vector<std::string>{"Core.ini"}) << row.what;
    }
}

TEST_F(FaultInjection, ReadOnlyFolderWithAWritableFileAndAFullDiskStaysUnchanged) {
    std::string big = before_ + std::string(32 * 1024, ';') + "\r\n";
    WriteBytes(CoreIni(), big);
    MakeTheFolderReadOnly();
    // The new text is longer than the old; the limit sits between the two sizes.
    int outcome = InChild([&] {
        if (!BecomeNobody()) return 98;
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{big.size(), big.size()};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return WriteOutcome(HostName(), "a_new_key_that_needs_room", "1");
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(ReadBytes(CoreIni()), big);
}

// A disk that fails to flush (EIO) has lost the write, so OK must report it; the file keeps its
// old bytes, whether it was to be replaced or, in a folder that takes no new file, rewritten in
// place.
TEST_F(FaultInjection, AFailedFlushFailsTheWriteAndLeavesCoreIniUnchanged) {
    if (FlushFailuresRefused()) GTEST_SKIP() << "this system refuses seccomp filters";
    for (bool inPlace : {false, true}) {
        const char* what = inPlace ? "rewritten in place" : "replaced";
        ::chmod(host_.c_str(), 0755);
        WriteBytes(CoreIni(), before_);
        struct stat first = {};
        ::stat(CoreIni().c_str(), &first);
        if (inPlace) MakeTheFolderReadOnly();
        EXPECT_EQ(InChild([&] {
                      if (inPlace && !BecomeNobody()) return 98;
                      return FailEveryFlush() ? WriteOutcome(HostName()) : 97;
                  }),
                  0)
            << what;
        EXPECT_EQ(ReadBytes(CoreIni()), before_) << what;
        struct stat now = {};
        ::stat(CoreIni().c_str(), &now);
        EXPECT_EQ(now.st_ino, first.st_ino) << what << ": nothing was renamed over it";
        EXPECT_EQ(HostEntries(), std::vector<std::string>{"Core.ini"}) << what;
    }
}

TEST_F(FaultInjection, AFailedFlushFailsTheStoreSaveAndLeavesTheStoreUnchanged) {
    if (FlushFailuresRefused()) GTEST_SKIP() << "this system refuses seccomp filters";
    std::string store = host_ + "/registry.reg";
    const std::string text =
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n\"Path\"=\"x\"\n";
    WriteBytes(store, text);
    EXPECT_EQ(InChild([&] { return FailEveryFlush() ? StoreWriteOutcome(store) : 97; }), 0);
    EXPECT_EQ(ReadBytes(store), text);
    EXPECT_EQ(HostEntries(), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}))
        << "only the lock file may stay beside the store";
}

TEST_F(FaultInjection, ReadOnlyFolderWithoutCoreIniCannotCreateIt) {
    if (::geteuid() == 0) {
        EXPECT_EQ(::chown(host_.c_str(), kNobody, kNobody), 0);
    }
    ::chmod(host_.c_str(), 0555);
    EXPECT_EQ(InChild([&] { return BecomeNobody() ? WriteOutcome(HostName()) : 98; }), 0);
    EXPECT_TRUE(HostEntries().empty());
}

TEST_F(FaultInjection, NoPermissionOnTheFileLeavesItUnchanged) {
    WriteBytes(CoreIni(), before_);
    ::chmod(CoreIni().c_str(), 0644);  // root's file: others may read, not write
    EXPECT_EQ(InChild([&] { return BecomeNobody() ? WriteOutcome(HostName()) : 98; }),
              ::geteuid() == 0 ? 0 : 1);
    if (::geteuid() == 0) {
        EXPECT_EQ(ReadBytes(CoreIni()), before_);
    }
}

// Names in another letter case are found by listing the folder; a folder that may be searched
// but not listed still yields its exact names, and one that may not be searched yields nothing.
// Neither fails any other way than with a plain "no".
TEST_F(FaultInjection, FoldersWithoutPermissionFindExactNamesOnly) {
    WriteBytes(CoreIni(), before_);
    ::mkdir((host_ + "/GPL").c_str(), 0755);
    WriteBytes(host_ + "/GPL/CORE.INI", before_);
    auto found = [&] {
        if (!BecomeNobody()) return 98;
        int bits = 0;
        if (FileExists(host_ + "\\Core.ini")) bits |= 1;
        if (FileExists(host_ + "\\CORE.INI")) bits |= 2;       // needs a listing of host
        if (FileExists(host_ + "\\gpl\\Core.ini")) bits |= 4;  // needs a listing of host
        if (FileExists(host_ + "\\GPL\\Core.ini")) bits |= 8;  // needs a listing of GPL only
        if (WriteOutcome(host_ + "\\CORE.INI") == 0) bits |= 16;
        return bits;
    };
    ::chmod(host_.c_str(), 0711);  // others may search, not list
    EXPECT_EQ(InChild(found), 1 | 8 | 16);
    ::chmod(host_.c_str(), 0700);  // others may do neither
    EXPECT_EQ(InChild(found), 16);
    ::chmod(host_.c_str(), 0755);
    EXPECT_EQ(HostEntries(), (std::vector<std::string>{"Core.ini", "GPL"}));
    EXPECT_EQ(ReadBytes(CoreIni()), before_);
    EXPECT_EQ(ReadBytes(host_ + "/GPL/CORE.INI"), before_);
}

// A real full disk: a small tmpfs, which only root may mount.
TEST_F(FaultInjection, FullTmpfsLeavesTheFileUnchanged) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    if (::mount("tmpfs", host_.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "tmpfs mount refused here: " << std::strerror(errno);
    std::string big = before_ + std::string(100 * 1024, ';') + "\r\n";
    WriteBytes(CoreIni(), big);
    WriteBytes(host_ + "/filler", std::string(120 * 1024, 'x'));  // leaves less than a copy needs
    EXPECT_EQ(WriteOutcome(HostName()), 0);
    EXPECT_EQ(ReadBytes(CoreIni()), big);
    EXPECT_EQ(HostEntries(), (std::vector<std::string>{"Core.ini", "filler"}));
    ::unlink((host_ + "/filler").c_str());
    EXPECT_EQ(WriteOutcome(HostName()), 1);  // with room again, the same write succeeds
    EXPECT_EQ(ReadBytes(CoreIni()).substr(0, after_.size() - 2),
              after_.substr(0, after_.size() - 2));
    ::umount2(host_.c_str(), MNT_DETACH);
}

// A hard link is split: Core.ini gets the new text, crash-safely, and the other name keeps the
// old one. Writing in place would keep the names together but could leave both half-written.
TEST_F(FaultInjection, HardLinkedFileIsReplacedAndTheOtherNameKeepsTheOldText) {
    WriteBytes(CoreIni(), before_);
    ASSERT_EQ(::link(CoreIni().c_str(), (dir_ / "backup.ini").c_str()), 0);
    EXPECT_EQ(WriteOutcome(HostName()), 1);
    EXPECT_EQ(ReadBytes(CoreIni()), after_);
    EXPECT_EQ(ReadBytes(dir_ / "backup.ini"), before_);
}

TEST_F(FaultInjection, DanglingSymlinkCreatesItsTarget) {
    ASSERT_EQ(::symlink("real.ini", CoreIni().c_str()), 0);
    EXPECT_EQ(WriteOutcome(HostName()), 1);
    struct stat status = {};
    ASSERT_EQ(::lstat(CoreIni().c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(ReadBytes(host_ + "/real.ini"),
              "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\n");
}

TEST_F(FaultInjection, SymlinkLoopIsRefused) {
    ASSERT_EQ(::symlink("Core.ini", CoreIni().c_str()), 0);
    EXPECT_EQ(WriteOutcome(HostName()), 0);
}

TEST_F(FaultInjection, FiftyMegabyteFileIsEditedExactly) {
    std::string filler;
    filler.reserve(50u << 20);
    while (filler.size() < (50u << 20)) filler += "key_" + std::to_string(filler.size()) + "=x\r\n";
    WriteBytes(CoreIni(), "[OTHER]\r\n" + filler + before_);
    EXPECT_EQ(WriteOutcome(HostName()), 1);
    EXPECT_EQ(ReadBytes(CoreIni()), "[OTHER]\r\n" + filler + after_);
}

TEST_F(FaultInjection, OneVeryLongLineIsKept) {
    std::string line(8u << 20, 'v');
    WriteBytes(CoreIni(), "[A]\nk=" + line);
    EXPECT_EQ(WriteOutcome(HostName()), 1);
    EXPECT_EQ(ReadBytes(CoreIni()),
              "[A]\nk=" + line + "\n[COMMUNICATIONS]\nnet_mdm_client_send_every=5\n");
}

// A writer killed at random moments leaves Core.ini as exactly the old or the new text. A child
// sets the client key to 3 and 5 in turn without end; each round reads the file a random number
// of times while it writes (every read must see one of the two texts too), then kills it. The
// temporary file is unnamed until the rename (or, where the file system refuses unnamed files, a
// named one the writer locks), and each next writer removes a named one a killed writer left, so
// at most one file is ever left beside Core.ini, and none after one more write that is not
// killed.
class KilledWrites : public FaultInjection, public ::testing::WithParamInterface<bool> {};

TEST_P(KilledWrites, LeaveTheOldOrTheNewTextAndAtMostOneFileBehind) {
    const bool unnamed = GetParam();
    if (!unnamed && InChild([] { return RefuseUnnamedFiles() ? 0 : 1; }) != 0)
        GTEST_SKIP() << "this system refuses seccomp filters";
    const std::string filler = std::string(256 * 1024, ';') + "\r\n";
    const std::string three = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n" + filler;
    const std::string five = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\n" + filler;
    WriteBytes(CoreIni(), three);
    std::mt19937 random(std::random_device{}());
    const int rounds = 300;
    int otherText = 0;
    std::size_t mostLeft = 0;
    for (int round = 0; round < rounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!unnamed && !RefuseUnnamedFiles()) ::_exit(97);
            TIniFile ini(HostName());
            ini.WriteString(kSection, kClient, "3");
            (void)!::write(ready[1], "w", 1);  // it has begun
            for (;;) {
                ini.WriteString(kSection, kClient, "5");
                ini.WriteString(kSection, kClient, "3");
            }
        }
        ::close(ready[1]);
        char begun = 0;
        (void)!::read(ready[0], &begun, 1);
        ::close(ready[0]);
        for (int reads = static_cast<int>(random() % 8); reads > 0; --reads) {
            std::string seen = ReadBytes(CoreIni());
            if (seen != three && seen != five) ++otherText;
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        std::string now = ReadBytes(CoreIni());
        ASSERT_TRUE(now == three || now == five) << "round " << round << ": " << now.size();
        // What a killed write may leave behind: its temporary file, named after Core.ini.
        std::size_t left = 0;
        for (const std::string& entry : HostEntries()) {
            if (entry == "Core.ini") continue;
            EXPECT_TRUE(entry.starts_with(".Core.ini.") && entry.ends_with(".tmp")) << entry;
            ++left;
        }
        mostLeft = std::max(mostLeft, left);
        ASSERT_LE(left, 1u) << "round " << round << ": every next writer removes what one left";
    }
    EXPECT_EQ(otherText, 0) << "a read during a write saw another text";
    std::printf("%s temporary files: %d killed writes; at most %zu left behind at once\n",
                unnamed ? "unnamed" : "named", rounds, mostLeft);
    EXPECT_EQ(WriteOutcome(HostName(), kClient, "3"), 1);
    EXPECT_EQ(ReadBytes(CoreIni()), three);
    EXPECT_EQ(HostEntries(), std::vector<std::string>{"Core.ini"})
        << "after one more write, nothing is left";
}

INSTANTIATE_TEST_SUITE_P(FaultInjection, KilledWrites, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

// Two writers at once each leave a whole file: every write of both succeeds, neither removes the
// other's temporary file while it writes, and nothing is left.
TEST_F(FaultInjection, TwoWritersAtOnceEachLeaveAWholeFile) {
    const std::string filler = std::string(64 * 1024, ';') + "\r\n";
    const std::string three = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n" + filler;
    const std::string five = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\n" + filler;
    WriteBytes(CoreIni(), three);
    pid_t writers[2];
    for (pid_t& writer : writers) {
        writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            int failed = 0;
            for (int time = 0; time < 300; ++time)
                if (WriteOutcome(HostName(), kClient, time % 2 ? "3" : "5") != 1) ++failed;
            ::_exit(failed == 0 ? 0 : 1);
        }
    }
    for (pid_t writer : writers) {
        int status = 0;
        ::waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every write succeeds";
    }
    std::string now = ReadBytes(CoreIni());
    EXPECT_TRUE(now == three || now == five) << now.size();
    EXPECT_EQ(HostEntries(), std::vector<std::string>{"Core.ini"});
}

// OK killed at random moments: the code OK runs, both keys of a large Core.ini in one change and
// Path and Type in one save of the store, over and over in a child that each round kills at a
// random moment, as a crash or a logout would. After every kill both keys hold the old rate or
// both the new, every other byte is as it was, and the store holds the old Path and Type or the
// new ones; after one more OK nothing is left beside Core.ini. With unnamed temporary files and,
// where the file system refuses them, named ones.
class KilledOks : public FaultInjection, public ::testing::WithParamInterface<bool> {};

TEST_P(KilledOks, LeaveBothKeysAndBothChoicesOldOrNew) {
    const bool unnamed = GetParam();
    if (!unnamed && InChild([] { return RefuseUnnamedFiles() ? 0 : 1; }) != 0)
        GTEST_SKIP() << "this system refuses seccomp filters";
    const std::string filler = std::string(1024 * 1024, ';') + "\r\n";
    auto text = [&](const char* rate) {
        return "[VIDEO]\r\nfps=60\r\n\r\n[COMMUNICATIONS]\r\nnet_mdm_client_send_every = " +
               std::string(rate) + "\r\n" + filler + "net_mdm_server_send_every=" + rate +
               "\r\n\r\n[OTHER]\r\nx=1\r\n";
    };
    const std::string three = text("3"), five = text("5");
    const std::string store = dir_ / "registry.reg";
    WriteBytes(CoreIni(), three);
    WriteBytes(store, kStoreText);
    const std::pair<std::string, std::string> oldChoices{"c:\\a", "0"}, newChoices{"c:\\b", "1"};
    std::mt19937 random(std::random_device{}());
    const int rounds = 150;
    int apart = 0, halfSaved = 0;
    for (int round = 0; round < rounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!unnamed && !RefuseUnnamedFiles()) ::_exit(97);
            (void)!::write(ready[1], "w", 1);
            for (;;) {
                OkOutcome(HostName(), store, "5", newChoices.first, "1");
                OkOutcome(HostName(), store, "3", oldChoices.first, "0");
            }
        }
        ::close(ready[1]);
        char begun = 0;
        (void)!::read(ready[0], &begun, 1);
        ::close(ready[0]);
        // A random moment: some reads of Core.ini while OK goes on.
        for (int reads = static_cast<int>(random() % 6); reads > 0; --reads)
            (void)ReadBytes(CoreIni());
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        std::string now = ReadBytes(CoreIni());
        if (now != three && now != five) ++apart;
        ASSERT_TRUE(now == three || now == five) << "round " << round << ": keys apart";
        auto choices = StoredChoices(store);
        if (choices != oldChoices && choices != newChoices) ++halfSaved;
        ASSERT_TRUE(choices == oldChoices || choices == newChoices)
            << "round " << round << ": " << choices.first << " with " << choices.second;
    }
    EXPECT_EQ(apart + halfSaved, 0);
    std::printf("%s temporary files: %d killed OKs, keys apart %d times, store half-saved %d\n",
                unnamed ? "unnamed" : "named", rounds, apart, halfSaved);
    EXPECT_EQ(OkOutcome(HostName(), store, "3", oldChoices.first, "0"), 1);
    EXPECT_EQ(ReadBytes(CoreIni()), three);
    EXPECT_EQ(StoredChoices(store), oldChoices);
    EXPECT_EQ(HostEntries(), std::vector<std::string>{"Core.ini"})
        << "after one more OK, nothing is left";
}

INSTANTIATE_TEST_SUITE_P(FaultInjection, KilledOks, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

// A write costs the same in a folder of many files as in an empty one: it lists no folder (the
// child dies at its first listing), and still removes what each kind of killed write left, by
// the names it derives: a temporary file (a named one being written, or one killed between
// being named and renamed), a backup beside Core.ini, and a backup beside a missing Core.ini,
// which is moved back.
TEST_F(FaultInjection, AWriteListsNoFolderAndStillRemovesWhatKilledWritesLeft) {
    const std::string store = dir_ / "registry.reg";
    WriteBytes(store, kStoreText);
    std::vector<std::string> others;
    for (int i = 0; i < 2000; ++i) {
        others.push_back("replay-" + std::to_string(1000 + i) + ".rpy");
        WriteBytes(host_ + "/" + others.back(), "");
    }
    std::vector<std::string> expected = others;
    expected.push_back("Core.ini");
    std::sort(expected.begin(), expected.end());
    struct Row {
        const char* what;
        std::vector<std::string> left;  // files of ours a killed write left
        bool coreIniThere;
    } rows[] = {
        {"nothing left", {}, true},
        {"a temporary file", {".Core.ini.vorsilan-0.tmp"}, true},
        {"temporary files in two slots",
         {".Core.ini.vorsilan-0.tmp", ".Core.ini.vorsilan-1.tmp"},
         true},
        {"a backup beside Core.ini", {".Core.ini.vorsilan.old"}, true},
        // A missing Core.ini is looked for in every letter case, which does read the folder.
        {"a backup beside a missing Core.ini", {".Core.ini.vorsilan.old"}, false},
    };
    ASSERT_EQ(InChild([] {
                  if (!KillAtAnyListing()) return 97;
                  DIR* folder = ::opendir(".");
                  return folder && ::readdir(folder) ? 1 : 2;
              }),
              128 + SIGSYS)
        << "the filter kills a listing";
    for (const Row& row : rows) {
        if (row.coreIniThere)
            WriteBytes(CoreIni(), before_);
        else
            ::unlink(CoreIni().c_str());
        for (const std::string& name : row.left)
            WriteBytes(host_ + "/" + name, row.coreIniThere ? "stray" : before_);
        EXPECT_EQ(InChild([&] {
                      if (row.coreIniThere && !KillAtAnyListing()) return 97;
                      return OkOutcome(HostName(), store, "5", "c:\\b", "1");
                  }),
                  1)
            << row.what << ": 128 + " << SIGSYS << " is a listing";
        EXPECT_EQ(ReadBytes(CoreIni()),
                  "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nport=1\r\n"
                  "net_mdm_server_send_every=5\r\n")
            << row.what;
        std::vector<std::string> entries = HostEntries();
        if (row.what == std::string("temporary files in two slots")) {
            // The first free slot is taken; another is left for the write that needs it.
            EXPECT_EQ(std::count(entries.begin(), entries.end(), ".Core.ini.vorsilan-1.tmp"), 1);
            ::unlink((host_ + "/.Core.ini.vorsilan-1.tmp").c_str());
            entries = HostEntries();
        }
        EXPECT_EQ(entries, expected) << row.what;
    }
}

// Run as root, the writer keeps a file's owner and group, whoever they are, with unnamed and with
// named temporary files.
TEST_F(FaultInjection, RunAsRootTheFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    for (bool unnamed : {true, false}) {
        if (!unnamed && InChild([] { return RefuseUnnamedFiles() ? 0 : 1; }) != 0)
            GTEST_SKIP() << "this system refuses seccomp filters";
        WriteBytes(CoreIni(), before_);
        ASSERT_EQ(::chown(CoreIni().c_str(), kNobody, 4242), 0);
        ASSERT_EQ(::chmod(CoreIni().c_str(), 0640), 0);
        EXPECT_EQ(InChild([&] {
                      if (!unnamed && !RefuseUnnamedFiles()) return 97;
                      return WriteOutcome(HostName());
                  }),
                  1);
        struct stat status = {};
        ASSERT_EQ(::stat(CoreIni().c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, kNobody) << (unnamed ? "unnamed" : "named");
        EXPECT_EQ(status.st_gid, 4242u) << (unnamed ? "unnamed" : "named");
        EXPECT_EQ(status.st_mode & 07777, 0640u) << (unnamed ? "unnamed" : "named");
        EXPECT_EQ(ReadBytes(CoreIni()), after_);
    }
}

// Where the folder refuses unnamed files and the named temporary file is used, a write that
// fails while it writes, flushes or renames leaves Core.ini as it was and nothing beside it.
TEST_F(FaultInjection, ANamedTemporaryFileGoesWhenTheWriteFails) {
    if (InChild([] { return RefuseUnnamedFiles() ? 0 : 1; }) != 0)
        GTEST_SKIP() << "this system refuses seccomp filters";
    enum Step { Writing, Flushing, Renaming };
    struct FailingFile : ForwardingFile {
        FailingFile(std::unique_ptr<NativeFile> inner, Step step)
            : ForwardingFile(std::move(inner)), step_(step) {}
        std::error_code WriteAt(std::uint64_t offset, std::string_view bytes,
                                std::size_t& written) override {
            if (step_ == Writing) return std::make_error_code(std::errc::io_error);
            return ForwardingFile::WriteAt(offset, bytes, written);
        }
        std::error_code Flush() override {
            if (step_ == Flushing) return std::make_error_code(std::errc::io_error);
            return ForwardingFile::Flush();
        }
        Step step_;
    };
    struct FailingFiles : ForwardingFileSystem {
        explicit FailingFiles(Step step) : ForwardingFileSystem(SystemFileSystem()), step_(step) {}
        std::error_code CreateTemporary(const NativeTarget& target,
                                        NativeTemporary& temporary) override {
            if (auto error = inner_.CreateTemporary(target, temporary)) return error;
            named = !temporary.unnamed && ::access(temporary.name.c_str(), F_OK) == 0;
            temporary.file = std::make_unique<FailingFile>(std::move(temporary.file), step_);
            return {};
        }
        std::error_code Replace(const NativeTarget& target, NativeTemporary& temporary,
                                const std::string& backup) override {
            // Rename the file over a folder, which the system refuses (EISDIR).
            if (step_ == Renaming) {
                NativeTarget folder{target.path + ".folder", true};
                ::mkdir(folder.path.c_str(), 0755);
                std::error_code error = inner_.Replace(folder, temporary, backup);
                ::rmdir(folder.path.c_str());
                return error ? error : std::make_error_code(std::errc::io_error);
            }
            return inner_.Replace(target, temporary, backup);
        }
        Step step_;
        bool named = false;
    };
    for (Step step : {Writing, Flushing, Renaming}) {
        WriteBytes(CoreIni(), before_);
        EXPECT_EQ(InChild([&] {
                      if (!RefuseUnnamedFiles()) return 97;
                      FailingFiles files(step);
                      ScopedFileSystem use(files);
                      int outcome = WriteOutcome(HostName());
                      return files.named ? outcome : 96;
                  }),
                  0)
            << "step " << step << " (96: no named temporary file was made)";
        EXPECT_EQ(ReadBytes(CoreIni()), before_) << "step " << step;
        EXPECT_EQ(HostEntries(), std::vector<std::string>{"Core.ini"}) << "step " << step;
    }
}

// The store under the same kind of failure.
TEST_F(FaultInjection, StoreSaveOnAFullDiskLeavesTheStoreUnchanged) {
    std::string store = dir_ / "store.reg";
    std::string text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n\"Path\"=\"x\"\n; " +
                       std::string(64 * 1024, 'c') + "\n";
    WriteBytes(store, text);
    int outcome = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return StoreWriteOutcome(store);
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(ReadBytes(store), text);
}

}  // namespace
}  // namespace vorsilan
