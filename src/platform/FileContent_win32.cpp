#include <windows.h>

#include <algorithm>
#include <atomic>
#include <random>

#include "FileContent.h"
#include "LastError_win32.h"
#include "Utf16_win32.h"

namespace vorsilan {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::error_code Error(DWORD reason) {
    return {static_cast<int>(reason), std::system_category()};
}

// Closes the handle when it goes out of scope unless closed before.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (IsOpen()) ::CloseHandle(handle_);
    }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    std::error_code Close() {
        HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) ? std::error_code{} : LastError();
    }

private:
    HANDLE handle_;
};

FileHandle Open(const std::wstring& path, DWORD access, DWORD share, DWORD disposition) {
    return FileHandle(::CreateFileW(path.c_str(), access, share, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

// True when the Windows calls are Wine's.
bool UnderWine() {
    static const bool wine = [] {
        HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

bool IsFolder(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::error_code Seek(HANDLE file, std::size_t offset) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) ? std::error_code{} : LastError();
}

std::error_code SetSize(HANDLE file, std::size_t size) {
    if (auto error = Seek(file, size)) return error;
    return ::SetEndOfFile(file) ? std::error_code{} : LastError();
}

std::error_code WriteAll(HANDLE file, std::string_view bytes, std::size_t offset) {
    if (auto error = Seek(file, offset)) return error;
    while (!bytes.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return LastError();
        if (written == 0) return Error(ERROR_DISK_FULL);
        bytes.remove_prefix(written);
    }
    return {};
}

std::error_code Flush(HANDLE file) {
    return ::FlushFileBuffers(file) ? std::error_code{} : LastError();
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

std::error_code FullPath(const std::wstring& path, std::wstring& full) {
    DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return LastError();
    full.assign(size, L'\0');
    size = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (size == 0 || size >= full.size()) return LastError();
    full.resize(size);
    return {};
}

// A fresh name beside target, for a file of our own: ".<name>.<process>-<count>-<random><suffix>".
std::wstring NameBeside(const std::wstring& target, const wchar_t* suffix) {
    static std::atomic<unsigned> counter{0};
    static std::mt19937 random{std::random_device{}()};
    std::size_t cut = target.find_last_of(L"\\/");
    std::size_t nameStart = cut == std::wstring::npos ? 0 : cut + 1;
    return target.substr(0, nameStart) + L"." + target.substr(nameStart) + L"." +
           std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++) + L"-" +
           std::to_wstring(random() % 1000000) + suffix;
}

// The fallback for a folder that takes no new file: the file is overwritten where it stands.
// This cannot be crash-safe, because there is no second copy to put into place; to keep the
// window small, space is reserved first and only the bytes from the first difference on are
// rewritten, and a failed write is undone with the previous bytes. Other programs may read the
// file meanwhile, not write it.
std::error_code RewriteInPlace(const std::wstring& target, std::string_view content,
                               std::string_view previous) {
    FileHandle file = Open(target, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
    if (!file.IsOpen()) return LastError();
    if (content.size() > previous.size()) {
        if (auto error = SetSize(file.get(), content.size())) {
            (void)SetSize(file.get(), previous.size());  // undo any growth; the bytes are untouched
            return error;
        }
    }
    auto mismatch = std::mismatch(content.begin(), content.end(), previous.begin(), previous.end());
    auto from = static_cast<std::size_t>(mismatch.first - content.begin());
    std::error_code error = WriteAll(file.get(), content.substr(from), from);
    if (!error && content.size() < previous.size()) error = SetSize(file.get(), content.size());
    if (!error) error = Flush(file.get());
    if (error) {
        (void)WriteAll(file.get(), previous.substr(std::min(from, previous.size())), from);
        (void)SetSize(file.get(), previous.size());
        (void)Flush(file.get());
        return error;
    }
    return file.Close();
}

// Puts the flushed temporary file in place of the existing target with ReplaceFileW, which keeps
// the target's attributes, security descriptor, creation time and streams. Its documented
// failures can leave the files half swapped; each is mended so that the target keeps its old
// bytes under its own name. The old file is kept under a backup name until the swap is done:
// without one, ERROR_UNABLE_TO_MOVE_REPLACEMENT would mean the target is gone.
std::error_code ReplaceExisting(const std::wstring& target, const std::wstring& temporary) {
    const std::wstring backup = NameBeside(target, L".old");
    if (::ReplaceFileW(target.c_str(), temporary.c_str(), backup.c_str(), 0, nullptr, nullptr)) {
        // The new bytes are in place; a backup that will not go is only a stray file.
        ::DeleteFileW(backup.c_str());
        return {};
    }
    std::error_code error = LastError();
    // The target went to the backup name and the new file did not follow: move it back.
    if (error.value() == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        ::MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    // Every other result leaves the target under its own name (ERROR_UNABLE_TO_REMOVE_REPLACED,
    // ERROR_UNABLE_TO_MOVE_REPLACEMENT with a backup named, and any other error), and a backup
    // made on the way is a copy we do not need. Only where the move back failed too does the
    // backup stay, since it then holds the only old bytes.
    if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        ::DeleteFileW(backup.c_str());
    ::DeleteFileW(temporary.c_str());
    return error;
}

// Under Wine, ReplaceFileW moves the target away and then the new file in, two renames in a row
// with no Core.ini between them, and keeps nothing of the target that a rename would not. One
// MoveFileExW is a single rename over the target there, as the Linux writer does it. The file's
// attributes (hidden, say) are carried over by hand.
std::error_code ReplaceUnderWine(const std::wstring& target, const std::wstring& temporary) {
    DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        ::SetFileAttributesW(temporary.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (::MoveFileExW(temporary.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    std::error_code error = LastError();
    ::DeleteFileW(temporary.c_str());
    return error;
}

// The existing target behind path, links followed, checked as ReplaceFileContent promises; or
// exists false with target the full path where the name finds no file.
std::error_code FindTarget(const std::wstring& path, std::wstring& target, bool& exists) {
    FileHandle file = Open(path, FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING);
    if (!file.IsOpen()) {
        std::error_code error = LastError();
        if (error.value() != ERROR_FILE_NOT_FOUND) {
            return IsFolder(path) ? Error(ERROR_DIRECTORY) : error;
        }
        // A name that is there while the open finds no file is a link to a missing target;
        // writing would replace the link with a file.
        if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return error;
        exists = false;
        return FullPath(path, target);
    }
    exists = true;
    BY_HANDLE_FILE_INFORMATION information;
    if (!::GetFileInformationByHandle(file.get(), &information)) return LastError();
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Error(ERROR_DIRECTORY);
    if (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) return Error(ERROR_ACCESS_DENIED);
    if (auto error = FinalPath(file.get(), target)) {
        // Some file systems cannot name a handle; a name that is no link is its own target.
        DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return error;
        if (auto fullError = FullPath(path, target)) return fullError;
    }
    // Both the replacement and the fallback need the file writable by us, and not held open by
    // another program that lets no one else write it.
    FileHandle writable = Open(target, GENERIC_WRITE, kShareAll, OPEN_EXISTING);
    if (!writable.IsOpen()) return LastError();
    return {};
}

}  // namespace

std::error_code ReadFileContent(const std::string& path, FileContent& content) {
    content = {};
    const std::wstring name = Wide(path);
    FileHandle file = Open(name, GENERIC_READ, kShareAll, OPEN_EXISTING);
    if (!file.IsOpen()) {
        std::error_code error = LastError();
        if (error.value() == ERROR_FILE_NOT_FOUND || error.value() == ERROR_PATH_NOT_FOUND)
            return {};
        return IsFolder(name) ? Error(ERROR_DIRECTORY) : error;
    }
    std::string bytes;
    LARGE_INTEGER size;
    if (::GetFileSizeEx(file.get(), &size) && size.QuadPart > 0)
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) return LastError();
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    content.exists = true;
    content.bytes = std::move(bytes);
    return {};
}

std::error_code ReplaceFileContent(const std::string& path, std::string_view content,
                                   std::string_view previous) {
    std::wstring target;
    bool exists = false;
    if (auto error = FindTarget(Wide(path), target, exists)) return error;

    std::wstring temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = NameBeside(target, L".tmp");
        created = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (created == INVALID_HANDLE_VALUE) {
        std::error_code error = LastError();
        if (exists && error.value() == ERROR_ACCESS_DENIED)
            return RewriteInPlace(target, content, previous);
        return error;
    }
    FileHandle file(created);

    auto fail = [&](std::error_code error) {
        if (file.IsOpen()) (void)file.Close();
        ::DeleteFileW(temporary.c_str());
        return error;
    };
    if (auto error = WriteAll(file.get(), content, 0)) return fail(error);
    if (auto error = Flush(file.get())) return fail(error);
    if (auto error = file.Close()) return fail(error);
    if (!exists) {
        if (::MoveFileExW(temporary.c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return {};
        return fail(LastError());
    }
    return UnderWine() ? ReplaceUnderWine(target, temporary) : ReplaceExisting(target, temporary);
}

}  // namespace vorsilan
