#include "FileContent.h"

#include <algorithm>

#include "NativeFile.h"

// The one writer of both builds: reading a whole file, the crash-safe replacement with its order
// of steps, the in-place rewrite with its undo, the names of our own files beside the target and
// the removal of those that killed writes left behind. What differs per system is behind the
// native-file interface (NativeFile.h).

namespace vorsilan {
namespace {

// The names of our files beside a target "Core.ini" are derived from its name alone, so that a
// write finds what killed writes left by trying a name rather than by listing the folder, whose
// cost would grow with everything else in it: the temporary file is
// ".Core.ini.vorsilan-<slot>.tmp", in the first of a few slots that no live writer holds, and the
// system's replace (on Windows) keeps the old file as ".Core.ini.vorsilan.old" while it swaps them.
constexpr int kSlots = 4;

std::string OursBeside(const NativeFileSystem& files, const std::string& target,
                       std::string_view suffix) {
    std::size_t nameStart = files.NameStart(target);
    return target.substr(0, nameStart) + "." + target.substr(nameStart) + ".vorsilan" +
           std::string(suffix);
}

std::string TemporaryName(const NativeFileSystem& files, const std::string& target, int slot) {
    // Built up in turn: g++ 12 warns of an overlap in "-" + std::string, which has none.
    std::string suffix = "-";
    suffix += std::to_string(slot);
    suffix += ".tmp";
    return OursBeside(files, target, suffix);
}

std::string BackupName(const NativeFileSystem& files, const std::string& target) {
    return OursBeside(files, target, ".old");
}

// Where path finds no file because a write died inside the system's replace after moving the
// old file to its backup name, moves that backup back; true when it did.
bool MoveBackLeftBackup(NativeFileSystem& files, const std::string& path) {
    NativeTarget target;
    if (files.FindTarget(path, target) || target.exists) return false;
    WriterLock lock = files.LockWriters(target);
    return files.MoveBack(BackupName(files, target.path), target.path);
}

std::error_code WriteAll(NativeFile& file, std::string_view bytes, std::uint64_t offset) {
    while (!bytes.empty()) {
        std::size_t written = 0;
        if (auto error = file.WriteAt(offset, bytes, written)) return error;
        if (written == 0) return std::make_error_code(std::errc::no_space_on_device);
        written = std::min(written, bytes.size());
        bytes.remove_prefix(written);
        offset += written;
    }
    return {};
}

// Reads straight into one buffer of the file's size, growing it only for a file that grows.
std::error_code ReadAll(NativeFile& file, std::string& bytes) {
    std::uint64_t size = 0;
    if (auto error = file.Size(size)) return error;
    std::size_t filled = 0;
    bytes.resize(static_cast<std::size_t>(size) + 1);
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        std::size_t got = 0;
        if (auto error = file.Read(bytes.data() + filled, bytes.size() - filled, got)) return error;
        if (got == 0) break;
        filled += std::min(got, bytes.size() - filled);
    }
    bytes.resize(filled);
    return {};
}

// The fallback for a folder that takes no new file: the file is overwritten where it stands.
// This cannot be crash-safe, because there is no second copy to put in place; to keep the window
// small, space is reserved first and only the bytes from the first difference on are rewritten,
// and a failed write is undone with the previous bytes. Other programs may read the file
// meanwhile, not write it.
std::error_code RewriteInPlace(NativeFileSystem& files, const NativeTarget& target,
                               std::string_view content, std::string_view previous) {
    std::unique_ptr<NativeFile> file;
    if (auto error = files.OpenInPlace(target, file)) return error;
    if (content.size() > previous.size()) {
        if (auto error = file->Resize(content.size())) {
            (void)file->Resize(previous.size());  // undo any growth; the bytes are untouched
            return error;
        }
    }
    auto mismatch = std::mismatch(content.begin(), content.end(), previous.begin(), previous.end());
    auto from = static_cast<std::size_t>(mismatch.first - content.begin());
    std::error_code error = WriteAll(*file, content.substr(from), from);
    if (!error && content.size() < previous.size()) error = file->Resize(content.size());
    if (!error) error = file->Flush();
    if (error) {
        (void)WriteAll(*file, previous.substr(std::min(from, previous.size())), from);
        (void)file->Resize(previous.size());
        (void)file->Flush();
        return error;
    }
    return file->Close();
}

}  // namespace

std::error_code ReadFileContent(const std::string& path, FileContent& content) {
    content = {};
    NativeFileSystem& files = CurrentFileSystem();
    std::unique_ptr<NativeFile> file;
    if (auto error = files.OpenToRead(path, file)) return error;
    if (!file) {
        if (!MoveBackLeftBackup(files, path)) return {};
        if (auto error = files.OpenToRead(path, file)) return error;
        if (!file) return {};
    }
    std::string bytes;
    if (auto error = ReadAll(*file, bytes)) return error;
    content.exists = true;
    content.bytes = std::move(bytes);
    return {};
}

std::error_code ReplaceFileContent(const std::string& path, std::string_view content,
                                   std::string_view previous) {
    return ReplaceFileContent(path, content, [previous] { return std::string(previous); });
}

std::error_code ReplaceFileContent(const std::string& path, std::string_view content,
                                   const std::function<std::string()>& previous) {
    NativeFileSystem& files = CurrentFileSystem();
    NativeTarget target;
    if (auto error = files.FindTarget(path, target)) return error;
    WriterLock lock = files.LockWriters(target);

    // The first slot whose name is free, or was taken only by a file a killed write left, which
    // goes; a slot a live writer holds is passed over.
    int slot = 0, tries = 0;
    auto nextName = [&](NativeTemporary& temporary, std::error_code error) {
        if (!files.NameTaken(error) || ++tries > 3 * kSlots) return false;
        if (!files.RemoveUnheld(temporary.name) && ++slot == kSlots) return false;
        temporary.name = TemporaryName(files, target.path, slot);
        return true;
    };
    NativeTemporary temporary;
    temporary.name = TemporaryName(files, target.path, slot);
    std::error_code error;
    do {
        temporary.file.reset();
        temporary.unnamed = false;
        error = files.CreateTemporary(target, temporary);
    } while (error && nextName(temporary, error));
    if (error) {
        if (target.exists && files.TakesNoNewFile(error))
            return RewriteInPlace(files, target, content, previous());
        return error;
    }

    auto fail = [&](std::error_code failure) {
        files.Discard(temporary);
        return failure;
    };
    if (auto failure = WriteAll(*temporary.file, content, 0)) return fail(failure);
    if (auto failure = temporary.file->Flush()) return fail(failure);
    const std::string backup = BackupName(files, target.path);
    for (;;) {
        error = files.Replace(target, temporary, backup);
        if (!error) return {};
        if (!temporary.unnamed || !nextName(temporary, error)) return fail(error);
    }
}

}  // namespace vorsilan
