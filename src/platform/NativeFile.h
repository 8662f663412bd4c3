#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace vorsilan {

// The small native-file interface under the one portable writer (FileContent.cpp): what the
// writer asks of the system, one implementation per system (NativeFile_posix.cpp,
// NativeFile_win32.cpp). It is also the seam through which tests make faults the system will not
// make on request (a short write, a failing flush): they wrap the system's implementation
// (tests/support/platform/TestHooks.h). Paths are native paths in UTF-8.

// One open file.
class NativeFile {
public:
    virtual ~NativeFile() = default;
    // Reads the next bytes from where the last read ended into buffer; got 0 at the end.
    virtual std::error_code Read(char* buffer, std::size_t size, std::size_t& got) = 0;
    // Writes a first part of bytes at offset, written bytes long: all of them, or fewer (a short
    // write), or none where the disk is full.
    virtual std::error_code WriteAt(std::uint64_t offset, std::string_view bytes,
                                    std::size_t& written) = 0;
    // Makes the file size bytes long; growing reserves the space where the system can.
    virtual std::error_code Resize(std::uint64_t size) = 0;
    // The file's size in bytes, for reading it whole into one buffer.
    virtual std::error_code Size(std::uint64_t& size) = 0;
    // Has the system put the written bytes on the disk.
    virtual std::error_code Flush() = 0;
    // Closes the file, reporting what only the close reports; idempotent.
    virtual std::error_code Close() = 0;
    // The system's own file under any wrapping, for the calls that need its descriptor.
    virtual NativeFile& Native() { return *this; }
};

// The file a write replaces, as FindTarget found it.
struct NativeTarget {
    std::string path;  // the final target, links followed
    bool exists = false;
};

// A temporary file, created beside its target. name is where it goes while it is put in place, one
// of the few names the writer derives from the target's; on Linux it has no name before that
// (unnamed is then true).
struct NativeTemporary {
    std::unique_ptr<NativeFile> file;
    std::string name;
    bool unnamed = false;
};

// What LockWriters returns: the lock, given up when it goes; null for none.
using WriterLock = std::unique_ptr<void, void (*)(void*)>;

class NativeFileSystem {
public:
    virtual ~NativeFileSystem() = default;

    // Opens path for reading, following links; file stays empty when no entry has that name. A
    // folder of that name fails (EISDIR; ERROR_DIRECTORY on Windows).
    virtual std::error_code OpenToRead(const std::string& path,
                                       std::unique_ptr<NativeFile>& file) = 0;
    // The file a write of path replaces, links followed, checked as ReplaceFileContent promises.
    virtual std::error_code FindTarget(const std::string& path, NativeTarget& target) = 0;
    // Creates the temporary file for target, exclusively, under temporary.name (or unnamed, to be
    // named so only while it is put in place), holding it so that no other writer removes it.
    // The target's permissions are given to it where the system does not keep them itself.
    virtual std::error_code CreateTemporary(const NativeTarget& target,
                                            NativeTemporary& temporary) = 0;
    // Whether CreateTemporary's (or, naming an unnamed file, Replace's) error means the name is
    // taken, or that the folder takes no new file (access refused), in which case a writable
    // target is rewritten in place.
    virtual bool NameTaken(std::error_code error) const = 0;
    virtual bool TakesNoNewFile(std::error_code error) const = 0;
    // Opens the existing target for writing in place, other programs reading it meanwhile.
    virtual std::error_code OpenInPlace(const NativeTarget& target,
                                        std::unique_ptr<NativeFile>& file) = 0;
    // Puts the written and flushed temporary file in place of target in one step, closing it.
    // backup is the name beside target where the system's replace needs one for the old file;
    // what an earlier write left under it is removed first. On failure target keeps its old
    // bytes (under the backup name only where the system's replace moved it there and even the
    // move back failed); the temporary file is left to Discard. An unnamed file whose name is
    // taken stays unnamed, and the call may be made again with another name.
    virtual std::error_code Replace(const NativeTarget& target, NativeTemporary& temporary,
                                    const std::string& backup) = 0;
    // Closes and removes the temporary file after a failure.
    virtual void Discard(NativeTemporary& temporary) = 0;

    // Keeps every other writer of ours away from target's files of ours while the returned
    // object lives, where holding each file is not enough to tell a live writer's from one a
    // killed write left (Windows: a writer closes its temporary file before the system's
    // replace opens it). Null where it is (POSIX: each writer holds its file's lock).
    virtual WriterLock LockWriters(const NativeTarget& target) = 0;
    // Removes a file of ours that an earlier write left behind, unless a live writer holds it;
    // true when it is gone.
    virtual bool RemoveUnheld(const std::string& path) = 0;
    // Moves a backup left behind back to target, where target has no file; true when done.
    virtual bool MoveBack(const std::string& backup, const std::string& target) = 0;
    // Where a name starts in a native path: after its last separator.
    virtual std::size_t NameStart(const std::string& path) const = 0;
};

// The system's own implementation, which the program uses.
NativeFileSystem& SystemFileSystem();

// The implementation ReadFileContent and ReplaceFileContent use: in the program the system's
// (CurrentFileSystem.cpp, a file of its own so that a test program can link another in its
// place: tests/support/platform/).
NativeFileSystem& CurrentFileSystem();

}  // namespace vorsilan
