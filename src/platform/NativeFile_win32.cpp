#include "NativeFile_win32.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FullPath_win32.h"
#include "LastError_win32.h"
#include "Utf16_win32.h"

// The writer's files on Windows: ReplaceFileW puts the temporary file in place, keeping the
// target's attributes, security, creation time and streams; a new file is moved in with
// MoveFileExW. Under Wine, whose ReplaceFileW is two renames in a row, the open temporary file is
// renamed over the target instead, which Wine does as one rename (RenameOver). A file with the
// read-only attribute is refused (ERROR_ACCESS_DENIED), and so is one that another program holds
// open without sharing writes.

namespace vorsilan {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool Is(std::error_code error, DWORD reason) {
    return error == SystemError(reason);
}

// One open handle, closed when the object goes unless closed before.
class WindowsFile : public NativeFile {
public:
    explicit WindowsFile(HANDLE handle) : handle_(handle) {}
    WindowsFile(const WindowsFile&) = delete;
    WindowsFile& operator=(const WindowsFile&) = delete;
    ~WindowsFile() override {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    }

    std::error_code Read(char* buffer, std::size_t size, std::size_t& got) override {
        DWORD read = 0;
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 20));
        if (!::ReadFile(handle_, buffer, chunk, &read, nullptr)) return LastError();
        got = read;
        return {};
    }
    std::error_code WriteAt(std::uint64_t offset, std::string_view bytes,
                            std::size_t& written) override {
        if (auto error = Seek(offset)) return error;
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD done = 0;
        if (!::WriteFile(handle_, bytes.data(), chunk, &done, nullptr)) return LastError();
        if (done == 0) return SystemError(ERROR_DISK_FULL);
        written = done;
        return {};
    }
    std::error_code Resize(std::uint64_t size) override {
        if (auto error = Seek(size)) return error;
        return ::SetEndOfFile(handle_) ? std::error_code{} : LastError();
    }
    std::error_code Size(std::uint64_t& size) override {
        LARGE_INTEGER bytes;
        if (!::GetFileSizeEx(handle_, &bytes)) return LastError();
        size = static_cast<std::uint64_t>(bytes.QuadPart);
        return {};
    }
    std::error_code Flush() override {
        return ::FlushFileBuffers(handle_) ? std::error_code{} : LastError();
    }
    std::error_code Close() override {
        if (handle_ == INVALID_HANDLE_VALUE) return {};
        HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) ? std::error_code{} : LastError();
    }
    HANDLE Handle() const { return handle_; }

private:
    std::error_code Seek(std::uint64_t offset) {
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(offset);
        return ::SetFilePointerEx(handle_, at, nullptr, FILE_BEGIN) ? std::error_code{}
                                                                    : LastError();
    }

    HANDLE handle_;
};

HANDLE Open(const std::wstring& path, DWORD access, DWORD share, DWORD disposition) {
    return ::CreateFileW(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
}

WindowsFile& Windows(NativeFile& file) {
    return static_cast<WindowsFile&>(file.Native());
}

bool IsFolder(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The final target of the open file, links and junctions followed, in "\\?\C:\..." form.
std::error_code FinalPath(HANDLE file, std::wstring& path) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length =
            ::GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return LastError();
        if (length < buffer.size()) {
            buffer.resize(length);
            path = std::move(buffer);
            return {};
        }
        buffer.resize(length);
    }
}

// The name of the lock of the writers of target: one per file, the same in every process of the
// session, and gone with the last process that holds it, so that a killed writer leaves none.
std::wstring WriterLockName(const std::string& target) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the name, letters in one case
    for (wchar_t unit : Wide(target)) {
        if (unit >= L'a' && unit <= L'z') unit = static_cast<wchar_t>(unit - L'a' + L'A');
        hash = (hash ^ static_cast<std::uint16_t>(unit)) * 1099511628211ull;
    }
    std::wstring name = L"Local\\vorsilan-writer-";
    for (int shift = 60; shift >= 0; shift -= 4) name += L"0123456789abcdef"[(hash >> shift) & 15];
    return name;
}

void ReleaseWriterLock(void* mutex) {
    ::ReleaseMutex(static_cast<HANDLE>(mutex));
    ::CloseHandle(static_cast<HANDLE>(mutex));
}

class WindowsFiles final : public NativeFileSystem {
public:
    WindowsFiles(ReplaceWay way, ReplaceFileCall replaceFile)
        : way_(way), replaceFile_(replaceFile) {}

    std::error_code OpenToRead(const std::string& path,
                               std::unique_ptr<NativeFile>& file) override {
        file.reset();
        const std::wstring name = Wide(path);
        HANDLE handle = Open(name, GENERIC_READ, kShareAll, OPEN_EXISTING);
        if (handle == INVALID_HANDLE_VALUE) {
            std::error_code error = LastError();
            if (Is(error, ERROR_FILE_NOT_FOUND) || Is(error, ERROR_PATH_NOT_FOUND)) return {};
            // Windows opens no folder as a file and calls it access denied.
            return IsFolder(name) ? SystemError(ERROR_DIRECTORY) : error;
        }
        file = std::make_unique<WindowsFile>(handle);
        return {};
    }

    // The existing target behind path, links followed; or exists false with the full path where
    // the name finds no file.
    std::error_code FindTarget(const std::string& utf8, NativeTarget& target) override {
        target = {};
        const std::wstring path = Wide(utf8);
        std::wstring final;
        // Opened for writing: both the replacement and the fallback need the file writable by
        // us, and not held open by another program that lets no one else write it. Windows
        // opens no folder so and calls it access denied.
        HANDLE handle = Open(path, GENERIC_WRITE | FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING);
        if (handle == INVALID_HANDLE_VALUE) {
            std::error_code error = LastError();
            if (!Is(error, ERROR_FILE_NOT_FOUND))
                return IsFolder(path) ? SystemError(ERROR_DIRECTORY) : error;
            // A name that is there while the open finds no file is a link to a missing target;
            // writing would replace the link with a file.
            if (Exists(path)) return error;
            if (auto fullError = FullPathName(path, final)) return fullError;
            return Named(final, target);
        }
        WindowsFile opened(handle);
        target.exists = true;
        // The read-only attribute is checked apart, as Wine may open such a file for writing.
        // The basic information only: the full one asks for the volume too, which costs Wine
        // ten times as much.
        FILE_BASIC_INFO information;
        if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &information,
                                            sizeof information))
            return LastError();
        if (information.FileAttributes & FILE_ATTRIBUTE_READONLY)
            return SystemError(ERROR_ACCESS_DENIED);
        if (auto error = FinalPath(handle, final)) {
            // Some file systems cannot name a handle; a name that is no link is its own target.
            DWORD attributes = ::GetFileAttributesW(path.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES ||
                (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                return error;
            if (auto fullError = FullPathName(path, final)) return fullError;
        }
        return Named(final, target);
    }

    // Created without sharing: while it is open, no other writer can delete it. With the right
    // to rename it, for the way that renames it while it is open.
    std::error_code CreateTemporary(const NativeTarget&, NativeTemporary& temporary) override {
        HANDLE handle = Open(Wide(temporary.name), GENERIC_WRITE | DELETE, 0, CREATE_NEW);
        if (handle == INVALID_HANDLE_VALUE) return LastError();
        temporary.file = std::make_unique<WindowsFile>(handle);
        return {};
    }

    bool NameTaken(std::error_code error) const override {
        return Is(error, ERROR_FILE_EXISTS) || Is(error, ERROR_ALREADY_EXISTS);
    }
    bool TakesNoNewFile(std::error_code error) const override {
        return Is(error, ERROR_ACCESS_DENIED);
    }

    std::error_code OpenInPlace(const NativeTarget& target,
                                std::unique_ptr<NativeFile>& file) override {
        HANDLE handle =
            Open(Wide(target.path), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
        if (handle == INVALID_HANDLE_VALUE) return LastError();
        file = std::make_unique<WindowsFile>(handle);
        return {};
    }

    std::error_code Replace(const NativeTarget& target, NativeTemporary& temporary,
                            const std::string& backup) override {
        if (way_ == ReplaceWay::RenameOpenFile) return RenameOver(target, temporary);
        // The system's replace opens the file itself.
        if (auto error = temporary.file->Close()) return error;
        const std::wstring replaced = Wide(target.path);
        const std::wstring replacement = Wide(temporary.name);
        if (!target.exists)
            return ::MoveFileExW(replacement.c_str(), replaced.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                       ? std::error_code{}
                       : LastError();
        return ReplaceExisting(replaced, replacement, Wide(backup));
    }

    void Discard(NativeTemporary& temporary) override {
        if (temporary.file) (void)temporary.file->Close();
        ::DeleteFileW(Wide(temporary.name).c_str());
    }

    // Where the system's replace puts the file in place, a writer closes its temporary file
    // before that replace opens it, and no share mode keeps others from deleting it then; so
    // every writer of the file holds one named mutex from before it makes the file until the
    // file is in place. One whose writer was killed is abandoned, which counts as taken. A
    // writer that renames its open file needs none: its file is held until it has gone.
    WriterLock LockWriters(const NativeTarget& target) override {
        if (way_ == ReplaceWay::RenameOpenFile) return {nullptr, [](void*) {}};
        HANDLE mutex = ::CreateMutexW(nullptr, FALSE, WriterLockName(target.path).c_str());
        if (!mutex) return {nullptr, [](void*) {}};  // without it, at worst as before: no wait
        DWORD waited = ::WaitForSingleObject(mutex, INFINITE);
        if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
            ::CloseHandle(mutex);
            return {nullptr, [](void*) {}};
        }
        return {mutex, ReleaseWriterLock};
    }

    // Under the writers' lock, a file of ours is a live writer's only while that writer has it
    // open, without sharing its deletion, which makes the delete fail.
    bool RemoveUnheld(const std::string& path) override {
        if (::DeleteFileW(Wide(path).c_str())) return true;
        DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }

    bool MoveBack(const std::string& backup, const std::string& target) override {
        // Without MOVEFILE_REPLACE_EXISTING: a file that came back meanwhile stays.
        return ::MoveFileExW(Wide(backup).c_str(), Wide(target).c_str(), MOVEFILE_WRITE_THROUGH) !=
               0;
    }

    std::size_t NameStart(const std::string& path) const override {
        auto cut = path.find_last_of("\\/");
        return cut == std::string::npos ? 0 : cut + 1;
    }

private:
    // A final path that UTF-8 cannot carry back (a lone surrogate in a link's target) would name
    // another file; such a target is refused.
    static std::error_code Named(const std::wstring& final, NativeTarget& target) {
        target.path = Utf8(final);
        if (Wide(target.path) != final) return SystemError(ERROR_NO_UNICODE_TRANSLATION);
        return {};
    }

    // Puts the flushed temporary file in place of the existing target with ReplaceFileW, which
    // keeps the target's attributes, security descriptor, creation time and streams. Its
    // documented failures can leave the files half swapped; each is mended so that the target
    // keeps its old bytes under its own name. The old file is kept under a backup name until the
    // swap is done: without one, ERROR_UNABLE_TO_MOVE_REPLACEMENT would mean the target is gone.
    std::error_code ReplaceExisting(const std::wstring& target, const std::wstring& temporary,
                                    const std::wstring& backup) {
        // What a killed write left under the backup name is a stray copy of an old file.
        ::DeleteFileW(backup.c_str());
        if (replaceFile_(target.c_str(), temporary.c_str(), backup.c_str(), 0, nullptr, nullptr)) {
            // The new bytes are in place; a backup that will not go is only a stray file.
            ::DeleteFileW(backup.c_str());
            return {};
        }
        std::error_code error = LastError();
        // The target went to the backup name and the new file did not follow: move it back.
        if (Is(error, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2))
            ::MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
        // Every other result leaves the target under its own name (ERROR_UNABLE_TO_REMOVE_REPLACED,
        // ERROR_UNABLE_TO_MOVE_REPLACEMENT with a backup named, and any other error), and a
        // backup made on the way is a copy we do not need. Only where the move back failed too
        // does the backup stay, since it then holds the only old bytes.
        if (Exists(target)) ::DeleteFileW(backup.c_str());
        ::DeleteFileW(temporary.c_str());
        return error;
    }

    // Under Wine, ReplaceFileW moves the target away and then the new file in, two renames in a
    // row with no Core.ini between them, and keeps nothing of the target that a rename would
    // not. The open temporary file is renamed over the target through its own handle instead,
    // one rename there as the Linux writer does it, and held until then, so that no other writer
    // takes it for a leftover. The file's attributes (hidden, system) are carried over by hand.
    static std::error_code RenameOver(const NativeTarget& target, NativeTemporary& temporary) {
        HANDLE handle = Windows(*temporary.file).Handle();
        const std::wstring path = Wide(target.path);
        // A plain file's attributes are what the new file has already.
        constexpr DWORD kPlain = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL;
        DWORD attributes = target.exists ? ::GetFileAttributesW(path.c_str()) : 0;
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & ~kPlain)) {
            FILE_BASIC_INFO basic = {};  // times of zero stay as they are
            basic.FileAttributes = attributes & ~FILE_ATTRIBUTE_READONLY;
            ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
        }
        const std::size_t nameBytes = path.size() * sizeof(wchar_t);
        std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) + nameBytes +
                                      sizeof(wchar_t));
        auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
        rename->ReplaceIfExists = TRUE;
        rename->RootDirectory = nullptr;
        rename->FileNameLength = static_cast<DWORD>(nameBytes);
        std::memcpy(buffer.data() + offsetof(FILE_RENAME_INFO, FileName), path.c_str(), nameBytes);
        if (!::SetFileInformationByHandle(handle, FileRenameInfo, rename,
                                          static_cast<DWORD>(buffer.size())))
            return LastError();
        // Flushed before, so a close can lose nothing now.
        (void)temporary.file->Close();
        return {};
    }

    ReplaceWay way_;
    ReplaceFileCall replaceFile_;
};

}  // namespace

bool UnderWine() {
    static const bool wine = [] {
        HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

std::unique_ptr<NativeFileSystem> WindowsFileSystem(ReplaceWay way, ReplaceFileCall replaceFile) {
    return std::make_unique<WindowsFiles>(way, replaceFile);
}

NativeFileSystem& SystemFileSystem() {
    // Wine's ReplaceFileW is no single step; there one rename is (see RenameOver).
    static const std::unique_ptr<NativeFileSystem> files =
        WindowsFileSystem(UnderWine() ? ReplaceWay::RenameOpenFile : ReplaceWay::ReplaceFile);
    return *files;
}

}  // namespace vorsilan
