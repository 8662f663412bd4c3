// The Windows writer under failures from outside, under Wine: the read-only attribute, a file
// another program holds open, a full disk, links, a folder that takes no new file, the virtual
// store's copy meeting them, and writes killed half-way. What a Windows program cannot do to a
// file under Wine (make a folder immutable, mount a small disk, make a Unix symlink) the cases
// do with the Unix tools, which Wine starts like Windows programs; they are skipped where those
// are refused (not root) or missing (not Wine). Each case checks that the file was either edited
// exactly or left byte for byte as it was, and that no file of ours stayed behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Utf16_win32.h"
#include "support/ErrorText.h"
#include "support/TempFolder.h"

namespace vorsilan {
namespace {

namespace fs = std::filesystem;
using test::ErrorText;
using test::ReadBytes;
using test::ScopedEnv;
using test::TempFolder;
using test::WriteBytes;

constexpr const char* kSection = "COMMUNICATIONS";
constexpr const char* kClient = "net_mdm_client_send_every";

// The Unix name of a Windows path under Wine; "" elsewhere.
std::string UnixName(const std::string& path) {
    using Convert = char*(CDECL*)(const wchar_t*);
    FARPROC found =
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    auto convert = reinterpret_cast<Convert>(reinterpret_cast<void (*)()>(found));
    if (!convert) return {};
    char* name = convert(Wide(path).c_str());
    if (!name) return {};
    std::string result = name;
    ::HeapFree(::GetProcessHeap(), 0, name);
    return result;
}

// The writer tool, named in Windows form.
std::wstring WriterExe() {
    std::string name = VORSILAN_PROFILE_WRITER_EXE;
    if (name.starts_with('/')) name = "Z:" + name;
    for (char& c : name)
        if (c == '/') c = '\\';
    return Wide(name);
}

// Runs a Unix shell command under Wine; true when it succeeded. Wine starts a Unix program
// detached, with no process handle to wait on, so the command leaves its exit status in a file,
// and the wait is for that file to appear (a change notification on its folder). False outside
// Wine, and when the command did not report within half a minute.
bool Shell(const std::string& command) {
    static TempFolder statusFolder;
    static int count = 0;
    const std::string folder = UnixName(statusFolder.Path());
    if (folder.empty()) return false;
    const std::string status = statusFolder.Path() + "\\" + std::to_string(count++);
    const std::string unixStatus = UnixName(status);
    HANDLE change = ::FindFirstChangeNotificationW(Wide(statusFolder.Path()).c_str(), FALSE,
                                                   FILE_NOTIFY_CHANGE_FILE_NAME);
    if (change == INVALID_HANDLE_VALUE) return false;
    std::wstring line = L"/bin/sh -c \"" + Wide(command) + L"; echo $? >'" + Wide(unixStatus) +
                        L".part'; mv '" + Wide(unixStatus) + L".part' '" + Wide(unixStatus) +
                        L"'\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    bool started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                    nullptr, &startup, &process);
    if (process.hThread) ::CloseHandle(process.hThread);
    if (process.hProcess) ::CloseHandle(process.hProcess);
    std::string code;
    while (started && !fs::exists(status)) {
        if (::WaitForSingleObject(change, 30000) != WAIT_OBJECT_0) break;
        ::FindNextChangeNotification(change);
    }
    ::FindCloseChangeNotification(change);
    if (!fs::exists(status)) return false;
    code = ReadBytes(status);
    fs::remove(status);
    return code == "0\n";
}

// 0 when the write raised "Unable to write to <name>", 1 when it succeeded, 2 for another error.
int WriteOutcome(const std::string& name, const char* key = kClient, const char* value = "5") {
    std::string error = ErrorText([&] { TIniFile(name).WriteString(kSection, key, value); });
    if (error == test::kNoError) return 1;
    return error == "Unable to write to " + name ? 0 : 2;
}

// Undoes what a case did with the Unix tools, on every way out of it.
class UnixUndo {
public:
    UnixUndo() = default;
    UnixUndo(const UnixUndo&) = delete;
    UnixUndo& operator=(const UnixUndo&) = delete;
    ~UnixUndo() {
        for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) Shell(*it);
    }
    // Runs command and, when it succeeded, undo at the end.
    bool Do(const std::string& command, const std::string& undo) {
        if (!Shell(command)) return false;
        commands_.push_back(undo);
        return true;
    }
    // Makes a folder or file immutable (chattr +i): a folder then takes no new file and loses
    // none, a file may not be written. Only root may.
    bool Shut(const std::string& path) {
        std::string unix = UnixName(path);
        return Do("chattr +i '" + unix + "'", "chattr -i '" + unix + "'");
    }
    // Mounts a tmpfs of size bytes on folder and maps it as a drive of the prefix; returns the
    // drive's root ("T:\"), or "" when that was refused.
    std::string SmallDisk(const std::string& folder, std::size_t size) {
        std::string unix = UnixName(folder);
        const char* prefix = std::getenv("WINEPREFIX");
        if (!prefix ||
            !Do("mount -t tmpfs -o size=" + std::to_string(size) + " tmpfs '" + unix + "'",
                "umount -l '" + unix + "'"))
            return {};
        for (char letter = 't'; letter <= 'y'; ++letter) {
            std::string device = std::string(prefix) + "/dosdevices/" + letter + ":";
            if (Do("test ! -e '" + device + "' && ln -s '" + unix + "' '" + device + "'",
                   "rm -f '" + device + "'"))
                return std::string(1, static_cast<char>(letter - 'a' + 'A')) + ":\\";
        }
        return {};
    }

private:
    std::vector<std::string> commands_;
};

class WindowsWriterFaults : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = dir_.Path() + "\\host";
        fs::create_directory(host_);
    }
    std::string CoreIni() const { return host_ + "\\Core.ini"; }
    std::vector<std::string> HostEntries() const { return TempFolder::EntriesOf(host_); }

    TempFolder dir_;
    std::string host_;
    const std::string before_ = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\nport=1\r\n";
    const std::string after_ = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nport=1\r\n";
};

// Every way the write can be refused from outside leaves Core.ini as it was and nothing beside
// it. Each row prepares the host folder and says whether it could (false: skipped here).
TEST_F(WindowsWriterFaults, RefusedWritesLeaveTheFileUnchangedAndNothingBehind) {
    struct Row {
        const char* what;
        std::function<bool(UnixUndo&, std::vector<HANDLE>&)> prepare;
    };
    const Row rows[] = {
        {"the read-only attribute",
         [&](UnixUndo&, std::vector<HANDLE>&) {
             return ::SetFileAttributesW(Wide(CoreIni()).c_str(), FILE_ATTRIBUTE_READONLY) != 0;
         }},
        {"held open by another program that shares reading only",
         [&](UnixUndo&, std::vector<HANDLE>& held) {
             HANDLE file = ::CreateFileW(Wide(CoreIni()).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
             if (file == INVALID_HANDLE_VALUE) return false;
             held.push_back(file);
             return true;
         }},
        {"the file and its folder immutable",
         [&](UnixUndo& unix, std::vector<HANDLE>&) {
             return unix.Shut(CoreIni()) && unix.Shut(host_);
         }},
    };
    for (const Row& row : rows) {
        WriteBytes(CoreIni(), before_);
        {
            UnixUndo unix;
            std::vector<HANDLE> held;
            bool prepared = row.prepare(unix, held);
            if (prepared) {
                EXPECT_EQ(WriteOutcome(CoreIni()), 0) << row.what;
            }
            for (HANDLE file : held) ::CloseHandle(file);
            if (!prepared) {
                std::printf("skipped here: %s\n", row.what);
                continue;
            }
        }
        ::SetFileAttributesW(Wide(CoreIni()).c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(ReadBytes(CoreIni()), before_) << row.what;
        EXPECT_EQ(HostEntries(), std::vector<std::string>{"Core.ini"}) << row.what;
    }
}

// A folder that takes no new file, with a writable Core.ini: the only case rewritten in place.
// A new text shorter than the old must leave none of the old tail behind.
TEST_F(WindowsWriterFaults, AFolderThatTakesNoNewFileGetsTheFileRewrittenInPlace) {
    struct Row {
        const char* what;
        std::string text;
        const char* value;
        std::string edited;
    } rows[] = {
        {"same length", before_, "5", after_},
        {"shorter", "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=10 ; old\r\nport=1\r\n", "3",
         "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\nport=1\r\n"},
        {"longer", before_, "123456789",
         "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=123456789\r\nport=1\r\n"},
    };
    for (const Row& row : rows) {
        WriteBytes(CoreIni(), row.text);
        UnixUndo unix;
        if (!unix.Shut(host_)) GTEST_SKIP() << "chattr +i refused here";
        EXPECT_EQ(WriteOutcome(CoreIni(), kClient, row.value), 1) << row.what;
        EXPECT_EQ(ReadBytes(CoreIni()), row.edited) << row.what;
        EXPECT_EQ(HostEntries(), std::vector<std::string>{"Core.ini"}) << row.what;
    }
}

// A real full disk: a small tmpfs mapped as a drive of the prefix.
TEST_F(WindowsWriterFaults, AFullDiskLeavesTheFileUnchanged) {
    UnixUndo unix;
    std::string drive = unix.SmallDisk(host_, 256 * 1024);
    if (drive.empty()) GTEST_SKIP() << "mounting a tmpfs refused here";
    const std::string big = before_ + std::string(100 * 1024, ';') + "\r\n";
    const std::string name = drive + "Core.ini";
    WriteBytes(name, big);
    WriteBytes(drive + "filler", std::string(120 * 1024, 'x'));  // leaves less than a copy needs
    EXPECT_EQ(WriteOutcome(name), 0);
    EXPECT_EQ(ReadBytes(name), big);
    EXPECT_EQ(TempFolder::EntriesOf(drive), (std::vector<std::string>{"Core.ini", "filler"}));
    fs::remove(drive + "filler");
    EXPECT_EQ(WriteOutcome(name), 1) << "with room again, the same write succeeds";
    EXPECT_EQ(ReadBytes(name).substr(0, after_.size()), after_);
    EXPECT_EQ(TempFolder::EntriesOf(drive), std::vector<std::string>{"Core.ini"});
}

// A symlink is written through to its target and stays a link; a link whose target may not be
// written leaves both as they were, and nothing beside either.
TEST_F(WindowsWriterFaults, ASymlinkIsWrittenThroughOrLeftAsItWas) {
    fs::create_directory(dir_.Path() + "\\real");
    const std::string real = dir_.Path() + "\\real\\Core.ini";
    WriteBytes(real, before_);
    UnixUndo unix;
    const std::string link = UnixName(CoreIni());
    if (!unix.Do("ln -s '" + UnixName(real) + "' '" + link + "'", "rm -f '" + link + "'"))
        GTEST_SKIP() << "no Unix symlinks here";
    EXPECT_EQ(WriteOutcome(CoreIni()), 1);
    EXPECT_EQ(ReadBytes(real), after_);
    EXPECT_TRUE(Shell("test -L '" + link + "'")) << "the link stays a link";
    EXPECT_EQ(HostEntries(), std::vector<std::string>{"Core.ini"});
    EXPECT_EQ(TempFolder::EntriesOf(dir_.Path() + "\\real"), std::vector<std::string>{"Core.ini"});

    ::SetFileAttributesW(Wide(real).c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(WriteOutcome(CoreIni(), kClient, "3"), 0);
    ::SetFileAttributesW(Wide(real).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(real), after_);
    EXPECT_TRUE(Shell("test -L '" + link + "'"));
    EXPECT_EQ(TempFolder::EntriesOf(dir_.Path() + "\\real"), std::vector<std::string>{"Core.ini"});
}

// The virtual store's rules on top of the writer, with the folders Windows virtualizes named by
// this test's own environment: Program Files in the test folder, the store below it or on a
// small disk.
class WindowsWriterVirtualStore : public WindowsWriterFaults {
protected:
    void SetUp() override {
        WindowsWriterFaults::SetUp();
        programFiles_.emplace("ProgramFiles", host_.c_str());
        fs::create_directory(host_ + "\\GPL");
    }
    void UseStoreIn(const std::string& local) {
        local_.emplace("LOCALAPPDATA", local.c_str());
        copy_ = local + "\\VirtualStore" + host_.substr(2) + "\\GPL\\Core.ini";
    }
    std::string Real() const { return host_ + "\\GPL\\Core.ini"; }

    std::optional<ScopedEnv> programFiles_, local_;
    std::string copy_;
};

TEST_F(WindowsWriterVirtualStore, AReadOnlyFileStaysRefusedAndGetsNoCopy) {
    UseStoreIn(dir_.Path() + "\\local");
    WriteBytes(Real(), before_);
    ::SetFileAttributesW(Wide(Real()).c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(WriteOutcome(Real()), 0);
    ::SetFileAttributesW(Wide(Real()).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(Real()), before_);
    EXPECT_FALSE(fs::exists(dir_.Path() + "\\local")) << "neither a copy nor its folders";
}

// A refused write makes the copy, which is then written; where writing into the copy fails (a
// full disk here), the copy goes again and the real file is as it was.
TEST_F(WindowsWriterVirtualStore, ACopyWhoseWriteFailsGoesAgain) {
    UnixUndo unix;
    fs::create_directory(dir_.Path() + "\\local");
    std::string drive = unix.SmallDisk(dir_.Path() + "\\local", 256 * 1024);
    if (drive.empty()) GTEST_SKIP() << "mounting a tmpfs refused here";
    UseStoreIn(drive.substr(0, 2));
    const std::string big = before_ + std::string(100 * 1024, ';') + "\r\n";
    WriteBytes(Real(), big);
    if (!unix.Shut(Real()) || !unix.Shut(host_ + "\\GPL")) GTEST_SKIP() << "chattr +i refused";
    // Room for the copy, not for the copy and its replacement.
    WriteBytes(drive + "filler", std::string(96 * 1024, 'x'));
    EXPECT_EQ(WriteOutcome(Real()), 0);
    EXPECT_FALSE(fs::exists(copy_)) << "the copy went again";
    EXPECT_EQ(TempFolder::EntriesOf(fs::path(copy_).parent_path()), std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(Real()), big);

    fs::remove(drive + "filler");
    EXPECT_EQ(WriteOutcome(Real()), 1) << "with room, the copy is made and written";
    EXPECT_EQ(ReadBytes(copy_).substr(0, after_.size()), after_);
    EXPECT_EQ(ReadBytes(Real()), big) << "the real file is not touched";
}

// A writer killed at random moments leaves Core.ini as exactly the old or the new text. The
// writer is ProfileWriter.exe, which sets the client key to 3 and 5 in turn without end; each
// round reads the file a random number of times while it writes (every read that opens it must
// see one of the two texts too), then ends it with TerminateProcess, which under Wine kills its
// process at once.
TEST(WindowsWriterKilled, KilledWritesLeaveTheOldOrTheNewText) {
    TempFolder dir;
    const std::string name = dir.Path() + "\\Core.ini";
    const std::string filler = std::string(256 * 1024, ';') + "\r\n";
    const std::string three = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n" + filler;
    const std::string five = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\n" + filler;
    WriteBytes(name, three);
    std::mt19937 random(std::random_device{}());
    const int rounds = 200;
    int otherText = 0;
    for (int round = 0; round < rounds; ++round) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE readEnd = nullptr, writeEnd = nullptr;
        ASSERT_TRUE(::CreatePipe(&readEnd, &writeEnd, &inherit, 0));
        ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = writeEnd;
        startup.hStdError = writeEnd;
        PROCESS_INFORMATION process{};
        std::wstring line = L"\"" + WriterExe() + L"\" --forever \"" + Wide(name) + L"\"";
        // Wine on a busy machine now and then fails to start a process at all; that is no
        // write, so it is tried again rather than counted.
        bool started = false;
        DWORD startError = 0;
        for (int attempt = 0; attempt < 5 && !started; ++attempt) {
            if (attempt > 0) ::Sleep(200);
            started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                       nullptr, &startup, &process);
            if (!started) startError = ::GetLastError();
        }
        ASSERT_TRUE(started) << "round " << round << ": the writer did not start, error "
                             << startError;
        ::CloseHandle(writeEnd);
        ::CloseHandle(process.hThread);
        char ready[8] = {};
        DWORD got = 0;
        ::ReadFile(readEnd, ready, sizeof ready - 1, &got, nullptr);  // "writing": it has begun
        for (int reads = static_cast<int>(random() % 8); reads > 0; --reads) {
            std::string seen = ReadBytes(name);
            // A read may find the file in use for a moment (Wine opens the name being replaced
            // to check it) and get nothing; what it does read must be whole.
            if (!seen.empty() && seen != three && seen != five) ++otherText;
        }
        ::TerminateProcess(process.hProcess, 9);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::CloseHandle(process.hProcess);
        ::CloseHandle(readEnd);
        std::string now = ReadBytes(name);
        ASSERT_TRUE(now == three || now == five) << "round " << round << ": " << now.size();
    }
    EXPECT_EQ(otherText, 0) << "a read during a write saw another text";
    // What a killed write may leave behind: its temporary file, named after Core.ini.
    std::size_t left = 0;
    for (const std::string& entry : dir.Entries()) {
        if (entry == "Core.ini") continue;
        EXPECT_TRUE(entry.starts_with(".Core.ini.") && entry.ends_with(".tmp")) << entry;
        ++left;
    }
    std::printf("%d killed writes; %zu temporary files left behind\n", rounds, left);
}

}  // namespace
}  // namespace vorsilan
