// The Windows writer's flush before the replace, held for real: Wine flushes a file in its
// wineserver (FlushFileBuffers becomes an fsync there), so a wineserver started with every fsync
// failing (a seccomp filter, as the Linux writer's fault test makes it) makes FlushFileBuffers
// fail as a failing disk would, and ProfileWriter.exe, the Windows build's writer, must then leave
// Core.ini byte for byte as it was, with nothing beside it. Run it in a Wine prefix of its own
// (tests/wine/with-wine-prefix).
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempFolder.h"

namespace vorsilan {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// Makes every fsync and fdatasync of this process and its children fail with EIO, for 64-bit
// and 32-bit system calls alike (Wine's processes may be either).
bool FailEveryFlush() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 74, 6, 0),  // fsync
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 75, 5, 4),  // fdatasync
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_I386, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 118, 2, 0),  // fsync
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 148, 1, 0),  // fdatasync
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0 && ::fsync(0) != 0 &&
           errno == EIO;
}

// Runs a program and returns its exit code (127 when it did not start, 126 when the filter was
// refused) and what it wrote to its standard output.
int RunProgram(std::vector<std::string> arguments, bool failFlushes,
               std::string* output = nullptr) {
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe[1], 1);
        ::close(pipe[0]);
        ::close(pipe[1]);
        if (failFlushes && !FailEveryFlush()) ::_exit(126);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    std::erase(said, '\r');  // the Windows run time's text mode
    int status = 0;
    ::waitpid(child, &status, 0);
    if (output) *output = said;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void StopWineserver() {
    RunProgram({"wineserver", "-k"}, false);
    RunProgram({"wineserver", "-w"}, false);
}

TEST(WindowsWriterFlush, AFailedFlushFailsTheWriteAndLeavesCoreIniUnchanged) {
    const char* prefix = std::getenv("WINEPREFIX");
    ASSERT_NE(prefix, nullptr) << "run it with tests/wine/with-wine-prefix";
    const fs::path folder = fs::path(prefix) / "drive_c" / "flush-test";
    fs::create_directories(folder);
    const std::string before = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\nport=1\r\n";
    WriteBytes(folder / "Core.ini", before);
    WriteBytes(folder / "list.txt", "5 C:\\flush-test\\Core.ini\n");
    const std::vector<std::string> write = {VORSILAN_WINE, VORSILAN_PROFILE_WRITER_EXE,
                                            "C:\\flush-test\\list.txt"};

    StopWineserver();
    if (RunProgram({"wineserver", "-p"}, true) == 126)
        GTEST_SKIP() << "seccomp filters refused here";
    std::string said;
    EXPECT_EQ(RunProgram(write, true, &said), 0);
    EXPECT_EQ(said, "Unable to write to C:\\flush-test\\Core.ini\n");
    EXPECT_EQ(ReadBytes(folder / "Core.ini"), before);
    EXPECT_EQ(test::TempFolder::EntriesOf(folder),
              (std::vector<std::string>{"Core.ini", "list.txt"}));

    // With a disk that flushes again, the same write goes through.
    StopWineserver();
    EXPECT_EQ(RunProgram(write, false, &said), 0);
    EXPECT_EQ(said, "ok\n");
    EXPECT_EQ(ReadBytes(folder / "Core.ini"),
              "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nport=1\r\n"
              "net_mdm_server_send_every=5\r\n");
    StopWineserver();
}

}  // namespace
}  // namespace vorsilan
