// The Windows writer under failures from outside, under Wine: the read-only attribute, a file
// another program holds open, a full disk, links, a folder that takes no new file, the virtual
// store's copy meeting them, and writes killed half-way. What a Windows program cannot do to a
// file under Wine (make a folder immutable, mount a small disk, make a Unix symlink) the cases
// do with the Unix tools, which Wine starts like Windows programs; they are skipped where those
// are refused (not root) or missing (not Wine). Each case checks that the file was either edited
// exactly or left byte for byte as it was, and that no file of ours stayed behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Exception.h"
#include "platform/FileContent.h"
#include "platform/IniFile.h"
#include "platform/NativeFile_win32.h"
#include "platform/Utf16_win32.h"
#include "support/CoreIni.h"
#include "support/ErrorText.h"
#include "support/TempFolder.h"
#include "support/WineName.h"
#include "support/platform/TestHooks.h"

namespace vorsilan {
namespace {

namespace fs = std::filesystem;
using test::ErrorText;
using test::kClient;
using test::kSection;
using test::ReadBytes;
using test::ScopedEnv;
using test::TempFolder;
using test::WriteBytes;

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
    return Wide(test::WineName(std::string(VORSILAN_PROFILE_WRITER_EXE)));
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
    // Nor does it fill in the answer's handles: what it leaves there can be the value of a
    // handle of ours (the change notification's, say), which closing them would close.
    std::string code;
    // Wine may let a change that comes between a wake and the next wait go unreported, so each
    // wait is short and the file is looked for after it; half a minute in all.
    for (int waited = 0; started && !fs::exists(status) && waited < 300; ++waited) {
        if (::WaitForSingleObject(change, 100) == WAIT_OBJECT_0)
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

// Holds a file open as another program may: reading it and letting others read and delete it,
// not write it. Wine renames over such a file, so only the writer's own check refuses the write.
HANDLE HoldWithoutWriteSharing(const std::string& path) {
    return ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
}

// Both ways of putting an existing file in place: the one the program takes under Wine (the
// open temporary file renamed over it) and the one it takes on Windows (ReplaceFileW with a
// backup name), which a test can choose only through this seam.
struct Way {
    const char* name;
    ReplaceWay way;
};
constexpr Way kWays[] = {{"rename of the open file", ReplaceWay::RenameOpenFile},
                         {"ReplaceFileW", ReplaceWay::ReplaceFile}};

// Undoes what a case did with the Unix tools, on every way out of it.
class UnixUndo {
public:
    UnixUndo() = default;
    UnixUndo(const UnixUndo&) = delete;
    UnixUndo& operator=(const UnixUndo&) = delete;
    ~UnixUndo() {
        // A folder left immutable could never be removed, so an undo that did not report is run
        // again.
        for (auto it = commands_.rbegin(); it != commands_.rend(); ++it)
            for (int attempt = 0; attempt < 3 && !Shell(*it); ++attempt) {
            }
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
        // The undo is kept even when the command did not report success: it may have taken
        // effect all the same, and a folder left immutable could never be removed.
        std::string unix = UnixName(path);
        commands_.push_back("chattr -i '" + unix + "'");
        return Shell("chattr +i '" + unix + "'");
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
    const std::string before_{test::kSmallBefore};
    const std::string after_{test::kSmallAfter};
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
        {"held open by another program that shares reading and deleting, not writing",
         [&](UnixUndo&, std::vector<HANDLE>& held) {
             HANDLE file = HoldWithoutWriteSharing(CoreIni());
             if (file == INVALID_HANDLE_VALUE) return false;
             held.push_back(file);
             return true;
         }},
        {"the file and its folder immutable",
         [&](UnixUndo& unix, std::vector<HANDLE>&) {
             return unix.Shut(CoreIni()) && unix.Shut(host_);
         }},
    };
    for (const Way& way : kWays) {
        auto files = WindowsFileSystem(way.way);
        ScopedFileSystem use(*files);
        for (const Row& row : rows) {
            WriteBytes(CoreIni(), before_);
            {
                UnixUndo unix;
                std::vector<HANDLE> held;
                bool prepared = row.prepare(unix, held);
                if (prepared) {
                    EXPECT_EQ(WriteOutcome(CoreIni()), 0) << row.what << ", " << way.name;
                }
                for (HANDLE file : held) ::CloseHandle(file);
                if (!prepared) {
                    std::printf("skipped here: %s\n", row.what);
                    continue;
                }
            }
            ::SetFileAttributesW(Wide(CoreIni()).c_str(), FILE_ATTRIBUTE_NORMAL);
            EXPECT_EQ(ReadBytes(CoreIni()), before_) << row.what << ", " << way.name;
            EXPECT_EQ(HostEntries(), std::vector<std::string>{"Core.ini"})
                << row.what << ", " << way.name;
        }
    }
}

// A folder named Core.ini is reported as a folder, by the read and by the replace alike, not as a
// file we may not open (which below Program Files would make a user's copy).
TEST_F(WindowsWriterFaults, AFolderNamedCoreIniIsAFolder) {
    fs::create_directory(CoreIni());
    FileContent content;
    EXPECT_EQ(ReadFileContent(CoreIni(), content),
              std::error_code(ERROR_DIRECTORY, std::system_category()));
    EXPECT_EQ(ReplaceFileContent(CoreIni(), after_, ""),
              std::error_code(ERROR_DIRECTORY, std::system_category()));
    EXPECT_EQ(WriteOutcome(CoreIni()), 0);
    EXPECT_TRUE(fs::is_directory(CoreIni()));
    EXPECT_EQ(HostEntries(), std::vector<std::string>{"Core.ini"});
}

// The file's attributes stay with it: a system Core.ini stays a system file, and a hidden one
// hidden where Wine keeps that attribute at all (for a name without a leading dot, Wine 8 may
// not: then the row is skipped). Only the program's own way under Wine keeps them; Wine's
// ReplaceFileW, two renames, keeps nothing a rename would not, where Windows' keeps them all.
TEST_F(WindowsWriterFaults, TheFilesAttributesAreKept) {
    for (DWORD attribute : {FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_HIDDEN,
                            FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN}) {
        WriteBytes(CoreIni(), before_);
        ASSERT_TRUE(::SetFileAttributesW(Wide(CoreIni()).c_str(), attribute));
        if ((::GetFileAttributesW(Wide(CoreIni()).c_str()) & attribute) != attribute) {
            std::printf("Wine keeps no attribute %lu here\n",
                        static_cast<unsigned long>(attribute));
            continue;
        }
        EXPECT_EQ(WriteOutcome(CoreIni()), 1) << attribute;
        EXPECT_EQ(ReadBytes(CoreIni()), after_) << attribute;
        EXPECT_EQ(::GetFileAttributesW(Wide(CoreIni()).c_str()) & attribute, attribute)
            << attribute;
        ::SetFileAttributesW(Wide(CoreIni()).c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(HostEntries(), std::vector<std::string>{"Core.ini"}) << attribute;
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

// A failed rewrite in place is undone: a folder that takes no new file, on a small drive with too
// little room for the longer text. The file grows first (Wine's SetEndOfFile reserves nothing),
// so the write itself runs out of room half-way, and the old bytes are written back.
TEST_F(WindowsWriterFaults, AFailedRewriteInPlaceIsUndone) {
    UnixUndo unix;
    std::string drive = unix.SmallDisk(host_, 256 * 1024);
    if (drive.empty()) GTEST_SKIP() << "mounting a tmpfs refused here";
    // The new key goes before the filler section, so the whole tail is written anew.
    const std::string big = before_ + "[VIDEO]\r\n" + std::string(100 * 1024, ';') + "\r\n";
    const std::string name = drive + "Core.ini";
    WriteBytes(name, big);
    WriteBytes(drive + "filler", std::string(136 * 1024, 'x'));  // leaves about 16 KB
    if (!unix.Shut(drive)) GTEST_SKIP() << "chattr +i refused here";
    const std::string value(64 * 1024, '7');
    EXPECT_EQ(WriteOutcome(name, "a_key_before_everything", value.c_str()), 0);
    EXPECT_EQ(ReadBytes(name), big);
    EXPECT_EQ(TempFolder::EntriesOf(drive), (std::vector<std::string>{"Core.ini", "filler"}));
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

// ReplaceFileW's documented results, fed to the code that mends them through the seam: each ends
// with the old bytes under Core.ini and nothing beside it. The stand-ins do to the files what
// Windows documents for each result. Wine's own ReplaceFileW runs the success.
std::wstring gBackup;     // the backup name the writer passed, "" for none
HANDLE gStuck = nullptr;  // the backup, held so that it cannot be moved back

BOOL WINAPI RemoveReplacedFails(LPCWSTR, LPCWSTR, LPCWSTR backup, DWORD, LPVOID, LPVOID) {
    gBackup = backup ? backup : L"";
    ::SetLastError(ERROR_UNABLE_TO_REMOVE_REPLACED);
    return FALSE;
}

// With a backup name both files keep their names (this one made the backup copy first); without
// one the replaced file is gone.
BOOL WINAPI MoveReplacementFails(LPCWSTR replaced, LPCWSTR, LPCWSTR backup, DWORD, LPVOID, LPVOID) {
    gBackup = backup ? backup : L"";
    if (backup)
        ::CopyFileW(replaced, backup, TRUE);
    else
        ::DeleteFileW(replaced);
    ::SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
    return FALSE;
}

// The replaced file went to the backup name; the replacement kept its own.
BOOL WINAPI MoveReplacement2Fails(LPCWSTR replaced, LPCWSTR, LPCWSTR backup, DWORD, LPVOID,
                                  LPVOID) {
    gBackup = backup ? backup : L"";
    if (backup) ::MoveFileW(replaced, backup);
    ::SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
    return FALSE;
}

BOOL WINAPI MoveReplacement2FailsAndTheBackupStays(LPCWSTR replaced, LPCWSTR replacement,
                                                   LPCWSTR backup, DWORD flags, LPVOID exclude,
                                                   LPVOID reserved) {
    MoveReplacement2Fails(replaced, replacement, backup, flags, exclude, reserved);
    gStuck = ::CreateFileW(backup, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ::SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
    return FALSE;
}

BOOL WINAPI AnotherError(LPCWSTR, LPCWSTR, LPCWSTR backup, DWORD, LPVOID, LPVOID) {
    gBackup = backup ? backup : L"";
    ::SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
}

TEST_F(WindowsWriterFaults, EachResultOfReplaceFileLeavesTheOldBytes) {
    struct Row {
        const char* what;
        ReplaceFileCall call;
    };
    const Row rows[] = {
        {"ERROR_UNABLE_TO_REMOVE_REPLACED", RemoveReplacedFails},
        {"ERROR_UNABLE_TO_MOVE_REPLACEMENT", MoveReplacementFails},
        {"ERROR_UNABLE_TO_MOVE_REPLACEMENT_2", MoveReplacement2Fails},
        {"another error", AnotherError},
    };
    for (const Row& row : rows) {
        WriteBytes(CoreIni(), before_);
        gBackup.clear();
        auto files = WindowsFileSystem(ReplaceWay::ReplaceFile, row.call);
        ScopedFileSystem use(*files);
        EXPECT_EQ(WriteOutcome(CoreIni()), 0) << row.what;
        EXPECT_FALSE(gBackup.empty()) << row.what << ": a backup name is passed";
        EXPECT_EQ(ReadBytes(CoreIni()), before_) << row.what;
        EXPECT_EQ(HostEntries(), std::vector<std::string>{"Core.ini"}) << row.what;
    }
    auto files = WindowsFileSystem(ReplaceWay::ReplaceFile);
    ScopedFileSystem use(*files);
    EXPECT_EQ(WriteOutcome(CoreIni()), 1) << "Wine's own ReplaceFileW";
    EXPECT_EQ(ReadBytes(CoreIni()), after_);
    EXPECT_EQ(HostEntries(), std::vector<std::string>{"Core.ini"});
}

// Where the target went to the backup name and even the move back fails, the backup stays: it
// holds the only old bytes. The next write moves it back before it reads.
TEST_F(WindowsWriterFaults, ABackupThatCannotBeMovedBackStaysUntilTheNextWrite) {
    WriteBytes(CoreIni(), before_);
    {
        auto files =
            WindowsFileSystem(ReplaceWay::ReplaceFile, MoveReplacement2FailsAndTheBackupStays);
        ScopedFileSystem use(*files);
        EXPECT_EQ(WriteOutcome(CoreIni()), 0);
    }
    ASSERT_NE(gStuck, INVALID_HANDLE_VALUE);
    ASSERT_NE(gStuck, nullptr);
    ::CloseHandle(gStuck);
    const std::vector<std::string> entries = HostEntries();
    ASSERT_EQ(entries.size(), 1u) << "the backup alone, no temporary file";
    EXPECT_TRUE(entries[0].starts_with(".Core.ini.") && entries[0].ends_with(".old")) << entries[0];
    EXPECT_EQ(ReadBytes(host_ + "\\" + entries[0]), before_);

    EXPECT_EQ(WriteOutcome(CoreIni()), 1);
    EXPECT_EQ(ReadBytes(CoreIni()), after_) << "the old text, edited";
    EXPECT_EQ(HostEntries(), std::vector<std::string>{"Core.ini"});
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

// Only a refusal of access makes a user's copy: a Core.ini there held open by another program,
// or a folder of that name, fails with no copy, as a full disk does (the next test).
TEST_F(WindowsWriterVirtualStore, OnlyARefusalOfAccessMakesACopy) {
    UseStoreIn(dir_.Path() + "\\local");
    WriteBytes(Real(), before_);
    HANDLE held = HoldWithoutWriteSharing(Real());
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WriteOutcome(Real()), 0) << "held open";
    ::CloseHandle(held);
    EXPECT_EQ(ReadBytes(Real()), before_);
    EXPECT_FALSE(fs::exists(dir_.Path() + "\\local"))
        << "held open: neither a copy nor its folders";

    fs::remove(Real());
    fs::create_directory(Real());
    EXPECT_EQ(WriteOutcome(Real()), 0) << "a folder";
    EXPECT_FALSE(fs::exists(dir_.Path() + "\\local")) << "a folder: neither a copy nor its folders";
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

// Starts ProfileWriter.exe with the arguments given, its output into the pipe whose read end is
// returned in output; the process handle, or nullptr when it did not start. Wine on a busy
// machine now and then fails to start a process at all; that is no write, so it is tried again.
HANDLE StartWriter(const std::wstring& arguments, HANDLE& output) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return nullptr;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    std::wstring line = L"\"" + WriterExe() + L"\" " + arguments;
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        if (attempt > 0) ::Sleep(200);
        started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   nullptr, &startup, &process);
    }
    ::CloseHandle(writeEnd);
    if (!started) {
        ::CloseHandle(readEnd);
        return nullptr;
    }
    ::CloseHandle(process.hThread);
    output = readEnd;
    return process.hProcess;
}

// A writer killed at random moments leaves Core.ini as exactly the old or the new text. The
// writer is ProfileWriter.exe, which sets both keys to 3 and 5 in turn without end, in one change
// each, as OK does, so both keys hold the old rate or both the new; each
// round reads the file a random number of times while it writes (every read that opens it must
// see one of the two texts too), then ends it with TerminateProcess, which under Wine kills its
// process at once. It runs both ways of putting the file in place. Each next writer removes what
// the killed one left beside Core.ini, so at the end at most the last one's files are there, and
// after one more write that is not killed, none.
//
// Where Wine differs: its ReplaceFileW is two renames, the old file to the backup name and then
// the new one in, so a write killed between them leaves no Core.ini, the old text under the
// backup name and the new one under the temporary name (two files). The next write moves the
// backup back before it reads, which this test checks at once; on Windows, and in the program's
// own way under Wine, Core.ini is always there.
TEST(WindowsWriterKilled, KilledWritesLeaveTheOldOrTheNewTextAndAtMostOneFileBehind) {
    for (const Way& way : kWays) {
        const bool wineReplaceFile = way.way == ReplaceWay::ReplaceFile;
        TempFolder dir;
        const std::string name = dir.Path() + "\\Core.ini";
        const std::string filler = std::string(256 * 1024, ';') + "\r\n";
        const std::string three = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n" + filler +
                                  "net_mdm_server_send_every=3\r\n";
        const std::string five = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\n" + filler +
                                 "net_mdm_server_send_every=5\r\n";
        WriteBytes(name, three);
        std::mt19937 random(std::random_device{}());
        const int rounds = 200;
        int otherText = 0, missing = 0;
        std::size_t mostLeft = 0;
        const std::wstring arguments = std::wstring(wineReplaceFile ? L"--replace-file " : L"") +
                                       L"--forever \"" + Wide(name) + L"\"";
        for (int round = 0; round < rounds; ++round) {
            HANDLE output = nullptr;
            HANDLE process = StartWriter(arguments, output);
            ASSERT_NE(process, nullptr)
                << way.name << ", round " << round << ": the writer did not start";
            char ready[8] = {};
            DWORD got = 0;
            ::ReadFile(output, ready, sizeof ready - 1, &got, nullptr);  // "writing": it has begun
            for (int reads = static_cast<int>(random() % 8); reads > 0; --reads) {
                std::string seen = ReadBytes(name);
                // A read may find the file in use for a moment (Wine opens the name being
                // replaced to check it) and get nothing; what it does read must be whole.
                if (!seen.empty() && seen != three && seen != five) ++otherText;
            }
            ::TerminateProcess(process, 9);
            ::WaitForSingleObject(process, INFINITE);
            ::CloseHandle(process);
            ::CloseHandle(output);
            std::vector<std::string> left;
            for (const std::string& entry : dir.Entries())
                if (entry != "Core.ini") left.push_back(entry);
            for (const std::string& entry : left) {
                const bool backup = wineReplaceFile && entry.ends_with(".old");
                EXPECT_TRUE(entry.starts_with(".Core.ini.") && (entry.ends_with(".tmp") || backup))
                    << way.name << ": " << entry;
            }
            if (wineReplaceFile && !fs::exists(name)) {
                ++missing;
                std::string backup;
                for (const std::string& entry : left)
                    if (entry.ends_with(".old")) backup = ReadBytes(dir.Path() + "\\" + entry);
                ASSERT_TRUE(backup == three || backup == five)
                    << way.name << ", round " << round << ": no Core.ini and no old text";
                FileContent moved;
                ASSERT_FALSE(ReadFileContent(name, moved));
                EXPECT_EQ(moved.bytes, backup) << "the next read moves the backup back";
            }
            mostLeft = std::max(mostLeft, left.size());
            std::string now = ReadBytes(name);
            ASSERT_TRUE(now == three || now == five)
                << way.name << ", round " << round << ": " << now.size();
            // Every next writer removed what the one before left: never more than one write's.
            ASSERT_LE(left.size(), wineReplaceFile ? 2u : 1u) << way.name << ", round " << round;
        }
        EXPECT_EQ(otherText, 0) << way.name << ": a read during a write saw another text";
        std::printf(
            "%s: %d killed writes; at most %zu files left behind at once; %d times no "
            "Core.ini\n",
            way.name, rounds, mostLeft, missing);
        if (!wineReplaceFile) {
            EXPECT_EQ(missing, 0) << way.name;
        }

        auto files = WindowsFileSystem(way.way);
        ScopedFileSystem use(*files);
        EXPECT_EQ(WriteOutcome(name, kClient, "3"), 1) << way.name;
        EXPECT_EQ(WriteOutcome(name, "net_mdm_server_send_every", "3"), 1) << way.name;
        EXPECT_EQ(ReadBytes(name), three) << way.name;
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Core.ini"})
            << way.name << ": after one more write, nothing is left";
    }
}

// Two writers at once each leave a whole file, and neither removes the other's temporary file
// while it writes. Where Windows differs from Linux: a file cannot be renamed over one that is
// open (Wine refuses it whatever the sharing, Windows unless the holder shares deleting), so a
// write may fail with the program's error while the other writer reads Core.ini; that write then
// leaves the file as it was.
TEST(WindowsWriterKilled, TwoWritersAtOnceEachLeaveAWholeFile) {
    TempFolder dir;
    const std::string name = dir.Path() + "\\Core.ini";
    const std::string filler = std::string(64 * 1024, ';') + "\r\n";
    const std::string three = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n" + filler;
    const std::string five = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\n" + filler;
    WriteBytes(name, three);
    HANDLE outputs[2] = {}, processes[2] = {};
    for (int writer = 0; writer < 2; ++writer) {
        processes[writer] = StartWriter(L"--repeat 100 \"" + Wide(name) + L"\"", outputs[writer]);
        ASSERT_NE(processes[writer], nullptr) << "writer " << writer << " did not start";
    }
    int refused = 0;
    for (int writer = 0; writer < 2; ++writer) {
        std::string said;
        char buffer[4096];
        DWORD got = 0;
        while (::ReadFile(outputs[writer], buffer, sizeof buffer, &got, nullptr) && got > 0)
            said.append(buffer, got);
        ::WaitForSingleObject(processes[writer], INFINITE);
        ::CloseHandle(processes[writer]);
        ::CloseHandle(outputs[writer]);
        std::istringstream lines(said);
        int writes = 0;
        for (std::string line; std::getline(lines, line); ++writes) {
            if (line.ends_with('\r')) line.pop_back();
            if (line != "ok") {
                EXPECT_EQ(line, "Unable to write to " + name) << "writer " << writer;
                ++refused;
            }
        }
        EXPECT_EQ(writes, 100) << "writer " << writer;
    }
    std::printf("two writers at once: %d of 200 writes refused while the other held the file\n",
                refused);
    std::string now = ReadBytes(name);
    EXPECT_TRUE(now == three || now == five) << now.size();
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Core.ini"});
}

// Where the system's replace puts the file in place, a writer closes its temporary file before
// that replace opens it, and while it does, the writers' lock is all that keeps another writer
// from taking that file for a leftover. Here the test is that writer: it holds the lock, with
// its closed file in the first slot, and another write must neither end nor remove the file
// until the lock is given up. (The wait is for something that must not happen: a slow machine
// can only make it pass.)
TEST(WindowsWriterLock, AWriteWaitsForTheLockAndLeavesTheHoldersClosedFile) {
    auto files = WindowsFileSystem(ReplaceWay::ReplaceFile);
    ScopedFileSystem use(*files);
    TempFolder dir;
    const std::string name = dir.Path() + "\\Core.ini";
    const std::string theirs = dir.Path() + "\\.Core.ini.vorsilan-0.tmp";
    const std::string three = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n";
    WriteBytes(name, three);
    WriteBytes(theirs, "the other writer's new text");
    NativeTarget target;
    ASSERT_FALSE(files->FindTarget(name, target));
    WriterLock lock = files->LockWriters(target);
    ASSERT_TRUE(lock);
    // Another thread: the lock is a mutex, which its owning thread could take again.
    auto write = std::async(std::launch::async, [&] { return WriteOutcome(name); });
    EXPECT_EQ(write.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout)
        << "the write did not wait for the lock";
    EXPECT_EQ(ReadBytes(theirs), "the other writer's new text");
    EXPECT_EQ(ReadBytes(name), three);
    lock.reset();
    EXPECT_EQ(write.get(), 1);
    EXPECT_EQ(ReadBytes(name), "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Core.ini"})
        << "once the lock is free, the file left in the slot goes";
}

// Under Wine a writer renames its temporary file over Core.ini while it still holds it open,
// and takes no lock; its file is safe because it is never closed while it has its name. Here
// another writer looks for a leftover in the first slot all the while, as each write does, and
// deletes what it can: it never gets the file of a write in progress, and every write succeeds.
// (A writer that closed its file before the rename would lose it in that moment now and then.)
TEST(WindowsWriterHeld, AnotherWriterNeverTakesTheFileBeingPutInPlace) {
    auto files = WindowsFileSystem(ReplaceWay::RenameOpenFile);
    ScopedFileSystem use(*files);
    TempFolder dir;
    const std::string name = dir.Path() + "\\Core.ini";
    const std::wstring slot = Wide(dir.Path() + "\\.Core.ini.vorsilan-0.tmp");
    WriteBytes(name, "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n");
    std::atomic<bool> done = false;
    std::atomic<int> taken = 0;
    std::thread other([&] {
        while (!done)
            if (::DeleteFileW(slot.c_str())) ++taken;
    });
    int failed = 0;
    for (int write = 0; write < 300; ++write)
        if (WriteOutcome(name, kClient, write % 2 ? "3" : "5") != 1) ++failed;
    done = true;
    other.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(ReadBytes(name), "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Core.ini"});
}

}  // namespace
}  // namespace vorsilan
