/*
 * Rewrites files by reading them whole, writing a flushed temporary beside them and renaming it
 * into place. FloorReplace puts the same bytes back; StoreFloor goes through the same two helpers,
 * but swaps the values in its small text file on each Save. OurStore prepares a registry object
 * over a file of another name in that folder, so the two stores never touch each other's data.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "WriteFloor.h"
#include "platform/RegistryStore.h"

namespace vorsilan::bench {

void SettleWrites() {
    ::sync();
}

namespace {

// Into one buffer of the file's size.
bool ReadWhole(const std::string& path, std::string& bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status = {};
    bool ok = ::fstat(fd, &status) == 0;
    bytes.resize(ok ? std::size_t(status.st_size) : 0);
    std::size_t filled = 0;
    for (ssize_t got = 1; ok && filled < bytes.size() && got > 0; filled += std::size_t(got))
        ok = (got = ::read(fd, bytes.data() + filled, bytes.size() - filled)) >= 0;
    ::close(fd);
    // A file that shrank after fstat ends the loop with got at 0; the unread tail is cut off here.
    bytes.resize(filled);
    return ok;
}

bool WriteAndRename(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".floor.tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The flush comes before the rename, so that path never names data still unwritten. A short
    // write counts as failure.
    bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace

bool FloorReplace(const std::string& path) {
    std::string bytes;
    return ReadWhole(path, bytes) && WriteAndRename(path, bytes);
}

StoreFloor::StoreFloor(const std::string& folder) : where_(folder + "/store-floor.reg") {
    WriteAndRename(where_, "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n");
}

StoreFloor::~StoreFloor() {
    ::unlink(where_.c_str());
}

// The same file work as FloorReplace, with both values set in the text read.
bool StoreFloor::Save(const std::string& path, const std::string& type) {
    std::string bytes;
    if (!ReadWhole(where_, bytes)) return false;
    // Keeps the text through the newline after ']', dropping the values of an earlier Save: with
    // ']' at index 46, 48 bytes stay.
    bytes.resize(bytes.find(']') + 2);
    bytes += "\"Path\"=\"" + path + "\"\n\"Type\"=\"" + type + "\"\n";
    return WriteAndRename(where_, bytes);
}

OurStore::OurStore(const std::string& folder)
    : registry(std::make_unique<TRegistry>(RegistryStore(folder + "/registry.reg"))),
      key("\\Software\\Harvask") {
    registry->SetRootKey(RootKey::LocalMachine);
    registry->CreateKey(key);
}

OurStore::~OurStore() = default;

}  // namespace vorsilan::bench
