// The one writer of both builds over the native-file interface: the faults no system makes on
// request (a short write, a write that writes nothing, a failing flush or replace, an in-place
// rewrite failing half-way) made through the interface, and what killed writes leave behind,
// removed by the next write unless a live writer holds it. Runs on Linux and, cross-built, under
// Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileContent.h"
#include "platform/NativeFile.h"
#include "support/TempFolder.h"
#include "support/platform/TestHooks.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/NativeFile_win32.h"
#include "platform/Utf16_win32.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace vorsilan {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// What the wrapped system does wrong, and what it was asked, in order.
struct Faults {
    std::size_t writeLimit = 0;  // each write takes at most this many bytes; 0: all asked
    int failingWrite = 0;        // this write (1 for the first) fails; 0: none
    bool writeNothing = false;   // every write takes no byte
    bool failFlush = false;
    bool failGrowth = false;  // making the file longer fails
    bool failReplace = false;
    bool refuseNewFiles = false;  // the folder takes no new file
    int writes = 0;
    std::vector<std::string> calls = {};
};

const std::error_code kInjected = std::make_error_code(std::errc::io_error);
const std::error_code kRefused = std::make_error_code(std::errc::permission_denied);

class FaultyFile : public ForwardingFile {
public:
    FaultyFile(std::unique_ptr<NativeFile> inner, Faults& faults)
        : ForwardingFile(std::move(inner)), faults_(faults) {}
    std::error_code WriteAt(std::uint64_t offset, std::string_view bytes,
                            std::size_t& written) override {
        faults_.calls.push_back("write");
        if (++faults_.writes == faults_.failingWrite) return kInjected;
        if (faults_.writeNothing) {
            written = 0;
            return {};
        }
        if (faults_.writeLimit) bytes = bytes.substr(0, faults_.writeLimit);
        return ForwardingFile::WriteAt(offset, bytes, written);
    }
    std::error_code Resize(std::uint64_t size) override {
        faults_.calls.push_back("resize");
        if (faults_.failGrowth && !grown_) {
            grown_ = true;
            return kInjected;
        }
        return ForwardingFile::Resize(size);
    }
    std::error_code Flush() override {
        faults_.calls.push_back("flush");
        if (faults_.failFlush) return kInjected;
        return ForwardingFile::Flush();
    }

private:
    Faults& faults_;
    bool grown_ = false;
};

class FaultyFiles : public ForwardingFileSystem {
public:
    explicit FaultyFiles(Faults& faults)
        : ForwardingFileSystem(SystemFileSystem()), faults_(faults) {}
    std::error_code CreateTemporary(const NativeTarget& target,
                                    NativeTemporary& temporary) override {
        faults_.calls.push_back("create");
        if (faults_.refuseNewFiles) return kRefused;
        if (auto error = inner_.CreateTemporary(target, temporary)) return error;
        temporary.file = std::make_unique<FaultyFile>(std::move(temporary.file), faults_);
        return {};
    }
    bool TakesNoNewFile(std::error_code error) const override {
        return error == kRefused || inner_.TakesNoNewFile(error);
    }
    std::error_code OpenInPlace(const NativeTarget& target,
                                std::unique_ptr<NativeFile>& file) override {
        faults_.calls.push_back("in place");
        if (auto error = inner_.OpenInPlace(target, file)) return error;
        file = std::make_unique<FaultyFile>(std::move(file), faults_);
        return {};
    }
    std::error_code Replace(const NativeTarget& target, NativeTemporary& temporary,
                            const std::string& backup) override {
        faults_.calls.push_back("replace");
        if (faults_.failReplace) return kInjected;
        return inner_.Replace(target, temporary, backup);
    }

private:
    Faults& faults_;
};

class WriterFaults : public ::testing::Test {
protected:
    std::string CoreIni() const { return dir_.Path() + kSeparator + "Core.ini"; }
    std::string Beside(const std::string& name) const { return dir_.Path() + kSeparator + name; }
    std::vector<std::string> Entries() const { return dir_.Entries(); }

    // One replace of Core.ini's old_ bytes with text through a system with these faults.
    std::error_code Write(Faults& faults, const std::string& text) {
        FaultyFiles files(faults);
        ScopedFileSystem use(files);
        FileContent current;
        if (auto error = ReadFileContent(CoreIni(), current)) return error;
        return ReplaceFileContent(CoreIni(), text, current.bytes);
    }

    TempFolder dir_;
    const std::string old_ = "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\nport=1\r\n" +
                             std::string(3000, ';') + "\r\n";
    const std::string longer_ =
        "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=123456789\r\n"
        "port=1\r\n" +
        std::string(3000, ';') + "\r\n";
    const std::string shorter_ = "[COMMUNICATIONS]\r\nport=1\r\n";
};

// Each row: the faults, the new text, and whether the write succeeds. A write either puts the
// new text in place or leaves the old bytes, and in both cases nothing beside Core.ini.
TEST_F(WriterFaults, EachFaultLeavesTheOldOrTheNewTextAndNothingBeside) {
    struct Row {
        const char* what;
        Faults faults;
        std::string text;
        bool succeeds;
    };
    const Row rows[] = {
        {"short writes", {.writeLimit = 7}, longer_, true},
        {"a write that writes nothing", {.writeNothing = true}, longer_, false},
        {"a write that fails after others", {.writeLimit = 100, .failingWrite = 3}, longer_, false},
        {"a failing flush", {.failFlush = true}, longer_, false},
        {"a failing replace", {.failReplace = true}, longer_, false},
        {"in place: short writes", {.writeLimit = 5, .refuseNewFiles = true}, longer_, true},
        {"in place: shorter", {.refuseNewFiles = true}, shorter_, true},
        {"in place: a write that fails after others",
         {.writeLimit = 100, .failingWrite = 3, .refuseNewFiles = true},
         longer_,
         false},
        {"in place: a write that writes nothing",
         {.writeNothing = true, .refuseNewFiles = true},
         longer_,
         false},
        {"in place: a failing flush", {.failFlush = true, .refuseNewFiles = true}, longer_, false},
        {"in place: a failing flush, shorter",
         {.failFlush = true, .refuseNewFiles = true},
         shorter_,
         false},
        {"in place: no room to grow", {.failGrowth = true, .refuseNewFiles = true}, longer_, false},
    };
    for (Row row : rows) {
        WriteBytes(CoreIni(), old_);
        std::error_code error = Write(row.faults, row.text);
        EXPECT_EQ(!error, row.succeeds) << row.what << ": " << error.message();
        EXPECT_EQ(ReadBytes(CoreIni()), row.succeeds ? row.text : old_) << row.what;
        EXPECT_EQ(Entries(), std::vector<std::string>{"Core.ini"}) << row.what;
    }
}

// The temporary file is flushed before it is put in place, so that a crash right after the
// replace finds the new bytes on the disk; and the in-place rewrite is flushed before it counts.
TEST_F(WriterFaults, TheFlushComesBeforeTheReplace) {
    WriteBytes(CoreIni(), old_);
    Faults faults;
    ASSERT_FALSE(Write(faults, longer_));
    std::vector<std::string> order;
    for (const std::string& call : faults.calls)
        if (call != "write" && (order.empty() || order.back() != call)) order.push_back(call);
    EXPECT_EQ(order, (std::vector<std::string>{"create", "flush", "replace"}));
}

// Until the new text is put in place, nothing new is named beside Core.ini on Linux: the
// temporary file is unnamed (O_TMPFILE), so a write killed before the replace leaves nothing. On
// Windows it has its name from the start, held open without sharing.
TEST_F(WriterFaults, UntilTheReplaceTheTemporaryFileHasNoNameOnLinux) {
    WriteBytes(CoreIni(), old_);
    struct Watch : ForwardingFileSystem {
        explicit Watch(const TempFolder& folder)
            : ForwardingFileSystem(SystemFileSystem()), folder_(folder) {}
        std::error_code Replace(const NativeTarget& target, NativeTemporary& temporary,
                                const std::string& backup) override {
            seen = folder_.Entries();
            return inner_.Replace(target, temporary, backup);
        }
        const TempFolder& folder_;
        std::vector<std::string> seen;
    } watch(dir_);
    {
        ScopedFileSystem use(watch);
        ASSERT_FALSE(ReplaceFileContent(CoreIni(), longer_, old_));
    }
    EXPECT_EQ(ReadBytes(CoreIni()), longer_);
#ifdef _WIN32
    ASSERT_EQ(watch.seen.size(), 2u);
    EXPECT_TRUE(watch.seen[0].starts_with(".Core.ini.") && watch.seen[0].ends_with(".tmp"));
#else
    EXPECT_EQ(watch.seen, std::vector<std::string>{"Core.ini"});
#endif
    EXPECT_EQ(Entries(), std::vector<std::string>{"Core.ini"});
}

// A file of ours, as a writer makes it: ".<name>.vorsilan-<slot>.tmp" in the first slot, or
// ".<name>.vorsilan.old" for a backup of the old file.
const std::string kLeftTemporary = ".Core.ini.vorsilan-0.tmp";
const std::string kLeftBackup = ".Core.ini.vorsilan.old";

// Holds a file open as a live writer holds its temporary file: on Linux with its lock, on
// Windows without sharing its deletion.
class HeldLikeAWriter {
public:
    bool Held() const { return held_; }
    explicit HeldLikeAWriter(const std::string& path) {
#ifdef _WIN32
        handle_ = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
        held_ = handle_ != INVALID_HANDLE_VALUE;
#else
        fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0;
#endif
    }
    HeldLikeAWriter(const HeldLikeAWriter&) = delete;
    HeldLikeAWriter& operator=(const HeldLikeAWriter&) = delete;
    ~HeldLikeAWriter() {
#ifdef _WIN32
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
#else
        if (fd_ >= 0) ::close(fd_);
#endif
    }

private:
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
    bool held_ = false;
};

TEST_F(WriterFaults, TheNextWriteRemovesWhatKilledWritesLeftAndOnlyThat) {
    WriteBytes(CoreIni(), old_);
    // Names that are not ours, or not of this file, stay.
    // Names that are not ours, or not of this file, stay; so do the names earlier versions
    // gave their files, ".<name>.<process>-<count>-<random>.tmp", which no write can find now
    // without listing the folder.
    const std::vector<std::string> others = {
        ".Core.ini.tmp",          ".Core.ini.3-0.tmp",        ".Core.ini.x-0-17.tmp",
        ".Core.ini.3-0-17.bak",   ".Other.ini.3-0-17.tmp",    "Core.ini.3-0-17.tmp",
        ".Core.ini.3-0-17.tmp",   ".Core.ini.vorsilan-4.tmp", ".Other.ini.vorsilan-0.tmp",
        ".Core.ini.vorsilan.tmp", ".Other.ini.vorsilan.old"};
    for (const std::string& name : others) WriteBytes(Beside(name), "other");
    WriteBytes(Beside(kLeftTemporary), longer_);
    WriteBytes(Beside(kLeftBackup), old_);
#ifdef _WIN32
    // Only the replace that makes backups, Windows' own, looks for one: under Wine the program
    // makes none, and a name that is not there costs Wine a search of the whole folder.
    auto windowsWay = WindowsFileSystem(ReplaceWay::ReplaceFile);
    ScopedFileSystem useWindowsWay(*windowsWay);
    ASSERT_FALSE(ReplaceFileContent(CoreIni(), longer_, old_));
#else
    Faults none;
    ASSERT_FALSE(Write(none, longer_));
#endif
    EXPECT_EQ(ReadBytes(CoreIni()), longer_);
    std::vector<std::string> expected = others;
    expected.push_back("Core.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
}

TEST_F(WriterFaults, AFileALiveWriterHoldsIsNotRemoved) {
    WriteBytes(CoreIni(), old_);
    WriteBytes(Beside(kLeftTemporary), longer_);
    {
        HeldLikeAWriter writer(Beside(kLeftTemporary));
        ASSERT_TRUE(writer.Held());
        Faults none;
        ASSERT_FALSE(Write(none, shorter_));
        EXPECT_EQ(ReadBytes(CoreIni()), shorter_);
        EXPECT_EQ(Entries(), (std::vector<std::string>{kLeftTemporary, "Core.ini"}));
        EXPECT_EQ(ReadBytes(Beside(kLeftTemporary)), longer_);
    }
    Faults none;
    ASSERT_FALSE(Write(none, old_));
    EXPECT_EQ(Entries(), std::vector<std::string>{"Core.ini"}) << "once its writer is gone";
}

// A write that died inside the system's replace after the old file went to its backup name (as
// Wine's ReplaceFileW, two renames, can leave it) left no Core.ini, and the backup holds the old
// bytes: the next read puts it back, so that the next write edits the old text and loses none
// of it. Beside a missing Core.ini, the write does not remove the backup either.
TEST_F(WriterFaults, ABackupBesideAMissingFileIsMovedBack) {
    WriteBytes(Beside(kLeftBackup), old_);
    WriteBytes(Beside(kLeftTemporary), longer_);
    FileContent content;
    ASSERT_FALSE(ReadFileContent(CoreIni(), content));
    EXPECT_TRUE(content.exists);
    EXPECT_EQ(content.bytes, old_);
    EXPECT_EQ(ReadBytes(CoreIni()), old_);
    EXPECT_EQ(Entries(), (std::vector<std::string>{kLeftTemporary, "Core.ini"}));

    std::filesystem::rename(CoreIni(), Beside(kLeftBackup));
    ASSERT_FALSE(ReplaceFileContent(CoreIni(), shorter_, ""));
    EXPECT_EQ(Entries(), (std::vector<std::string>{kLeftBackup, "Core.ini"}))
        << "a backup beside a missing file is the only old file";
}

}  // namespace
}  // namespace vorsilan
