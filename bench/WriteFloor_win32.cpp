/*
 * Replaces a file through a flushed temporary and stores two strings with direct registry calls.
 * StoreFloor opens its key once and keeps the handle for every Save, so a Save costs just the two
 * value writes. OurStore works on a separate key under the same root, and each destructor deletes
 * the key its constructor made.
 */
#include <windows.h>

#include <string>

#include "WriteFloor.h"
#include "platform/Utf16_win32.h"

namespace vorsilan::bench {
namespace {

constexpr const wchar_t* kFloorKey = L"Software\\VorsilanBenchmarkFloor";

}  // namespace

void SettleWrites() {}

bool FloorReplace(const std::string& utf8) {
    const std::wstring path = Wide(utf8);
    HANDLE in = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    // Into one buffer of the file's size.
    LARGE_INTEGER size;
    bool ok = ::GetFileSizeEx(in, &size);
    std::string bytes(ok ? std::size_t(size.QuadPart) : 0, '\0');
    // Starts above 0 to let the loop begin; a later read of 0 bytes means the file ended early.
    DWORD got = 1;
    for (std::size_t filled = 0; ok && filled < bytes.size() && got > 0; filled += got)
        ok = ::ReadFile(in, bytes.data() + filled, DWORD(bytes.size() - filled), &got, nullptr);
    ::CloseHandle(in);
    // The source handle is closed by now: it was opened without delete sharing and would block the
    // replacement below.
    if (!ok) return false;
    const std::wstring temporary = path + L".floor.tmp";
    // CREATE_NEW fails when the temporary already exists, and that return leaves the existing file
    // alone.
    HANDLE out = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    ok = ::WriteFile(out, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
         written == bytes.size() && ::FlushFileBuffers(out);
    // Closing comes first in the expression so that it happens after a failed write too; the move
    // and the delete both need this unshared handle gone.
    ok = ::CloseHandle(out) && ok;
    if (ok)
        ok = ::MoveFileExW(temporary.c_str(), path.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) ::DeleteFileW(temporary.c_str());
    return ok;
}

StoreFloor::StoreFloor(const std::string&) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kFloorKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          &key, nullptr) == ERROR_SUCCESS)
        key_ = key;
}

StoreFloor::~StoreFloor() {
    if (key_) ::RegCloseKey(static_cast<HKEY>(key_));
    ::RegDeleteKeyW(HKEY_CURRENT_USER, kFloorKey);
}

// Two values are two registry writes on Windows: there is no way to set both in one.
bool StoreFloor::Save(const std::string& path, const std::string& type) {
    auto set = [&](const wchar_t* name, const std::string& value) {
        const std::wstring wide = Wide(value);
        // The byte count includes the terminating null, as REG_SZ data needs: "1" is stored as 4
        // bytes.
        return ::RegSetValueExW(static_cast<HKEY>(key_), name, 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(wide.c_str()),
                                DWORD((wide.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    };
    // A key that could not be opened makes Save return false, and a failed Path write leaves Type
    // unwritten.
    return key_ && set(L"Path", path) && set(L"Type", type);
}

OurStore::OurStore(const std::string&)
    : registry(std::make_unique<TRegistry>()), key("\\Software\\VorsilanBenchmark") {
    registry->SetRootKey(RootKey::CurrentUser);
    registry->CreateKey(key);
}

OurStore::~OurStore() {
    // The registry object goes before its key is deleted, so it cannot outlive the key it works
    // on.
    registry.reset();
    ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\VorsilanBenchmark");
}

}  // namespace vorsilan::bench
