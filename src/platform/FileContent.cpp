#include "FileContent.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <mutex>
#include <optional>
#include <random>
#include <set>

#include "NativeFile.h"

// The one writer of both builds: reading a whole file, the crash-safe replacement with its order
// of steps, the in-place rewrite with its undo, the names of our own files beside the target and
// the removal of those that killed writes left behind. What differs per system is behind the
// native-file interface (NativeFile.h).

namespace vorsilan {
namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::string_view kBackupSuffix = ".old";

// The stems (".<name>.<process>-<count>-<random>") this process is writing under; the removal
// of files left behind never touches them, whatever the system says of their holder.
class InFlight {
public:
    explicit InFlight(std::string stem) : stem_(std::move(stem)) {
        std::lock_guard lock(mutex_);
        stems_.insert(stem_);
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    ~InFlight() {
        std::lock_guard lock(mutex_);
        stems_.erase(stem_);
    }
    static bool Holds(const std::string& stem) {
        std::lock_guard lock(mutex_);
        return stems_.count(stem) != 0;
    }

private:
    std::string stem_;
    static inline std::mutex mutex_;
    static inline std::set<std::string> stems_;
};

// A fresh stem for our files beside target: ".<name>.<process>-<count>-<random>".
std::string StemBeside(const NativeFileSystem& files, const std::string& target) {
    static std::atomic<unsigned> counter{0};
    static std::mutex randomMutex;
    static std::mt19937 random{std::random_device{}()};
    unsigned number = 0;
    {
        std::lock_guard lock(randomMutex);
        number = static_cast<unsigned>(random() % 1000000);
    }
    std::size_t nameStart = files.NameStart(target);
    return target.substr(0, nameStart) + "." + target.substr(nameStart) + "." +
           std::to_string(files.ProcessId()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(number);
}

// A file of ours beside a target, by its name: which process made it, and whether it is the
// backup of the old file (else a temporary file with new bytes).
struct LeftFile {
    std::string stem;
    unsigned long process = 0;
    bool backup = false;
};

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// entry is ours when it is ".<name>.<digits>-<digits>-<digits>" with ".tmp" or ".old".
std::optional<LeftFile> OursBeside(std::string_view entry, std::string_view name) {
    LeftFile left;
    if (entry.ends_with(kTemporarySuffix)) {
        entry.remove_suffix(kTemporarySuffix.size());
    } else if (entry.ends_with(kBackupSuffix)) {
        entry.remove_suffix(kBackupSuffix.size());
        left.backup = true;
    } else {
        return std::nullopt;
    }
    std::string_view stem = entry;
    if (!entry.starts_with('.') || entry.size() < name.size() + 2 ||
        entry.substr(1, name.size()) != name || entry[name.size() + 1] != '.')
        return std::nullopt;
    entry.remove_prefix(name.size() + 2);
    std::size_t first = entry.find('-');
    std::size_t second = first == std::string_view::npos ? first : entry.find('-', first + 1);
    if (second == std::string_view::npos || !AllDigits(entry.substr(0, first)) ||
        !AllDigits(entry.substr(first + 1, second - first - 1)) ||
        !AllDigits(entry.substr(second + 1)))
        return std::nullopt;
    auto [end, parsed] = std::from_chars(entry.data(), entry.data() + first, left.process);
    if (parsed != std::errc{} || end != entry.data() + first) return std::nullopt;
    left.stem = std::string(stem);
    return left;
}

// The files of ours beside target that this process is not writing, each with its full path.
std::vector<std::pair<std::string, LeftFile>> LeftBeside(NativeFileSystem& files,
                                                         const std::string& target) {
    std::size_t nameStart = files.NameStart(target);
    const std::string folder = target.substr(0, nameStart);
    const std::string name = target.substr(nameStart);
    std::vector<std::string> entries;
    std::vector<std::pair<std::string, LeftFile>> left;
    // A folder that cannot be listed has nothing we could remove either.
    if (files.List(folder.empty() ? "." : folder, "." + name + ".", entries)) return left;
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries) {
        std::optional<LeftFile> ours = OursBeside(entry, name);
        if (ours && !InFlight::Holds(folder + ours->stem))
            left.emplace_back(folder + entry, std::move(*ours));
    }
    return left;
}

// Removes what killed writes left beside an existing target: temporary files with new bytes
// that never got in place, and backups of an old file that a replace did not get to delete.
// Each goes only where no live writer holds it. Beside a missing target a backup is the only old
// file, and stays for ReadFileContent to move back.
void RemoveLeftBehind(NativeFileSystem& files, const NativeTarget& target) {
    for (const auto& [path, left] : LeftBeside(files, target.path))
        if (!left.backup || target.exists) files.RemoveUnheld(path, left.process);
}

// Where path finds no file because a write died inside the system's replace after moving the
// old file to its backup name, moves that backup back; true when it did.
bool MoveBackLeftBackup(NativeFileSystem& files, const std::string& path) {
    NativeTarget target;
    if (files.FindTarget(path, target) || target.exists) return false;
    for (const auto& [backup, left] : LeftBeside(files, target.path))
        if (left.backup && files.MoveBack(backup, target.path, left.process)) return true;
    return false;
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

std::error_code ReadAll(NativeFile& file, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        std::size_t got = 0;
        if (auto error = file.Read(buffer, sizeof buffer, got)) return error;
        if (got == 0) return {};
        bytes.append(buffer, std::min(got, sizeof buffer));
    }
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
    NativeFileSystem& files = CurrentFileSystem();
    NativeTarget target;
    if (auto error = files.FindTarget(path, target)) return error;
    RemoveLeftBehind(files, target);

    std::string stem;
    std::optional<InFlight> inFlight;
    NativeTemporary temporary;
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        stem = StemBeside(files, target.path);
        inFlight.emplace(stem);
        temporary = {};
        temporary.name = stem + std::string(kTemporarySuffix);
        error = files.CreateTemporary(target, temporary);
        if (!error || !files.NameTaken(error)) break;
    }
    if (error) {
        if (target.exists && files.TakesNoNewFile(error))
            return RewriteInPlace(files, target, content, previous);
        return error;
    }

    auto fail = [&](std::error_code failure) {
        files.Discard(temporary);
        return failure;
    };
    if (auto failure = WriteAll(*temporary.file, content, 0)) return fail(failure);
    if (auto failure = temporary.file->Flush()) return fail(failure);
    if (auto failure = files.Replace(target, temporary, stem + std::string(kBackupSuffix)))
        return fail(failure);
    return {};
}

// The seam.

namespace {
std::atomic<NativeFileSystem*> current{nullptr};
}

NativeFileSystem& CurrentFileSystem() {
    NativeFileSystem* files = current.load();
    return files ? *files : SystemFileSystem();
}

ScopedFileSystem::ScopedFileSystem(NativeFileSystem& files) : previous_(current.exchange(&files)) {}

ScopedFileSystem::~ScopedFileSystem() {
    current.store(previous_);
}

}  // namespace vorsilan
