#include <windows.h>

#include <cstring>
#include <vector>

#include "LastError_win32.h"
#include "Registry.h"
#include "TextUtil.h"
#include "Utf16_win32.h"

namespace vorsilan {

static_assert(static_cast<DWORD>(RegType::None) == REG_NONE &&
              static_cast<DWORD>(RegType::Sz) == REG_SZ &&
              static_cast<DWORD>(RegType::ExpandSz) == REG_EXPAND_SZ &&
              static_cast<DWORD>(RegType::Binary) == REG_BINARY &&
              static_cast<DWORD>(RegType::Dword) == REG_DWORD &&
              static_cast<DWORD>(RegType::MultiSz) == REG_MULTI_SZ);

namespace {

// Both programs, 32-bit and 64-bit, use the 32-bit view of HKEY_LOCAL_MACHINE\Software, so
// that the choices follow the user from one to the other. Elsewhere the flag changes nothing.
constexpr REGSAM kMachineView = KEY_WOW64_32KEY;
// The user's copies live below HKEY_CURRENT_USER\Software\Classes, which Windows shares between
// the views; the 64-bit view names that one place for both programs under Wine too.
constexpr REGSAM kCopyView = KEY_WOW64_64KEY;

HKEY RootHandle(RootKey root) {
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<std::uint32_t>(root)));
}

bool Is64BitWindows() {
#ifdef _WIN64
    return true;
#else
    BOOL wow64 = FALSE;
    return ::IsWow64Process(::GetCurrentProcess(), &wow64) && wow64;
#endif
}

// The path below HKEY_LOCAL_MACHINE\Software for a key Windows virtualizes, e.g. "Harvask" for
// "Software\Harvask"; empty for every other key.
std::string VirtualizedPart(RootKey root, const std::string& path) {
    constexpr std::string_view kSoftware = "Software\\";
    if (root != RootKey::LocalMachine || path.size() <= kSoftware.size() ||
        !EqualsIgnoringAsciiCase(std::string_view(path).substr(0, kSoftware.size()), kSoftware))
        return {};
    return path.substr(kSoftware.size());
}

// Where Windows keeps a user's copy of HKEY_LOCAL_MACHINE\Software\<part> for a 32-bit program.
std::string CopyPath(const std::string& part) {
    return std::string("Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\") +
           (Is64BitWindows() ? "WOW6432Node\\" : "") + part;
}

LONG OpenMachineKey(RootKey root, const std::string& path, REGSAM access, HKEY* key) {
    return ::RegOpenKeyExW(RootHandle(root), Wide(path).c_str(), 0, access | kMachineView, key);
}

LONG OpenCopy(const std::string& copyPath, HKEY* key) {
    return ::RegOpenKeyExW(HKEY_CURRENT_USER, Wide(copyPath).c_str(), 0, KEY_ALL_ACCESS | kCopyView,
                           key);
}

LONG CreateCopy(const std::string& copyPath, HKEY* key) {
    return ::RegCreateKeyExW(HKEY_CURRENT_USER, Wide(copyPath).c_str(), 0, nullptr,
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | kCopyView, nullptr, key,
                             nullptr);
}

// Whether Windows refuses this process the machine-wide key, given how opening it with full
// access went: that was denied, or the key is missing and the nearest key above it that exists
// takes no new key from this process. That is a standard user's lot, and an administrator's
// without elevation. Asking the parent rather than trying to create the key leaves nothing
// behind and gives the same answer.
bool MachineKeyRefused(RootKey root, const std::string& path, LONG fullAccessStatus) {
    if (fullAccessStatus != ERROR_FILE_NOT_FOUND) return fullAccessStatus == ERROR_ACCESS_DENIED;
    std::string parent = path;
    for (auto cut = parent.rfind('\\'); cut != std::string::npos; cut = parent.rfind('\\')) {
        parent.resize(cut);
        HKEY key = nullptr;
        LONG status = OpenMachineKey(root, parent, KEY_CREATE_SUB_KEY, &key);
        if (status == ERROR_SUCCESS) ::RegCloseKey(key);
        if (status != ERROR_FILE_NOT_FOUND) return status == ERROR_ACCESS_DENIED;
    }
    return false;
}

// The same, trying the key with full access first.
bool MachineKeyRefused(RootKey root, const std::string& path) {
    HKEY key = nullptr;
    LONG status = OpenMachineKey(root, path, KEY_ALL_ACCESS, &key);
    if (status == ERROR_SUCCESS) ::RegCloseKey(key);
    return MachineKeyRefused(root, path, status);
}

void CloseIfOpen(HKEY& key) {
    if (key) ::RegCloseKey(key);
    key = nullptr;
}

// The text of a stored string, as UTF-8. An earlier version stored its UTF-8 through the ...A
// calls, which on a system without the UTF-8 code page took each byte for a character of the
// system's code page; such a text reads back as the UTF-8 it was. Text typed by a user hardly
// ever has that shape: in that code page it would have to be valid UTF-8 beyond ASCII.
std::string StoredText(std::wstring_view stored) {
    UINT codePage = 0;
    if (::GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                         reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(wchar_t)) &&
        codePage != CP_UTF8 && !stored.empty()) {
        auto size = static_cast<int>(stored.size());
        BOOL lossy = FALSE;
        int length = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, stored.data(), size,
                                           nullptr, 0, nullptr, &lossy);
        std::string bytes(static_cast<std::size_t>(length), '\0');
        ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, stored.data(), size, bytes.data(),
                              length, nullptr, &lossy);
        if (length > 0 && !lossy &&
            ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0) >
                0) {
            std::wstring back(stored.size(), L'\0');
            if (::MultiByteToWideChar(codePage, 0, bytes.data(), length, back.data(), size) ==
                    size &&
                back == stored)
                return bytes;
        }
    }
    return Utf8(stored);
}

// A value looked up as Windows does it: first its size, then its data. Text comes as UTF-8.
struct Lookup {
    LONG sizeStatus = ERROR_FILE_NOT_FOUND;
    LONG dataStatus = ERROR_SUCCESS;
    RegValue value;
};

Lookup LookUp(HKEY key, const std::string& name) {
    Lookup lookup;
    if (!key) return lookup;
    std::wstring wideName = Wide(name);
    DWORD type = REG_NONE, size = 0;
    lookup.sizeStatus = ::RegQueryValueExW(key, wideName.c_str(), nullptr, &type, nullptr, &size);
    if (lookup.sizeStatus != ERROR_SUCCESS) return lookup;
    std::vector<BYTE> data(size);
    if (size > 0) {
        lookup.dataStatus =
            ::RegQueryValueExW(key, wideName.c_str(), nullptr, &type, data.data(), &size);
        if (lookup.dataStatus != ERROR_SUCCESS) return lookup;
    }
    lookup.value.type = RegType{type};
    if (IsRegTextType(lookup.value.type)) {
        // UTF-16 units; an odd last byte is no character.
        std::wstring text(size / sizeof(wchar_t), L'\0');
        std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
        lookup.value.data = StoredText(text);
    } else {
        lookup.value.data.assign(reinterpret_cast<const char*>(data.data()), size);
    }
    return lookup;
}

}  // namespace

// The open key. Where the machine-wide key is refused, machine is that key opened for reading
// (null when it is missing or unreadable) and copy the user's copy opened with full access (null
// until it exists); otherwise machine is the key opened with full access and copyPath is empty.
struct TRegistry::System {
    HKEY machine = nullptr;
    HKEY copy = nullptr;
    std::string copyPath;

    // Opens the key as this process finds it; on failure nothing stays open.
    LONG Open(RootKey root, const std::string& path) {
        LONG status = OpenMachineKey(root, path, KEY_ALL_ACCESS, &machine);
        if (status == ERROR_SUCCESS) return status;
        machine = nullptr;
        std::string part = VirtualizedPart(root, path);
        if (part.empty() || !MachineKeyRefused(root, path, status)) return status;
        // A virtualized program finds the key when its copy exists or the machine-wide one can
        // be read.
        copyPath = CopyPath(part);
        if (OpenCopy(copyPath, &copy) != ERROR_SUCCESS) copy = nullptr;
        if (OpenMachineKey(root, path, KEY_READ, &machine) != ERROR_SUCCESS) machine = nullptr;
        if (copy || machine) return ERROR_SUCCESS;
        copyPath.clear();
        return status;
    }

    void Close() {
        CloseIfOpen(machine);
        CloseIfOpen(copy);
        copyPath.clear();
    }
};

TRegistry::TRegistry() : system_(std::make_unique<System>()) {}

TRegistry::~TRegistry() {
    CloseKey();
}

std::error_code TRegistry::SystemCheckKey(const std::string& path) const {
    System probe;
    LONG status = probe.Open(root_, path);
    probe.Close();
    return SystemError(status);
}

std::error_code TRegistry::SystemOpenKey(const std::string& path) {
    System opened;
    if (LONG status = opened.Open(root_, path)) return SystemError(status);
    SystemCloseKey();
    *system_ = opened;
    return {};
}

std::error_code TRegistry::SystemCreateKey(const std::string& path) const {
    HKEY key = nullptr;
    std::string part = VirtualizedPart(root_, path);
    LONG status = !part.empty() && MachineKeyRefused(root_, path)
                      ? CreateCopy(CopyPath(part), &key)
                      : ::RegCreateKeyExW(RootHandle(root_), Wide(path).c_str(), 0, nullptr,
                                          REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | kMachineView,
                                          nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return SystemError(status);
    ::RegCloseKey(key);
    return {};
}

TRegistry::ValueLookup TRegistry::SystemLookUpValue(const std::string& name) const {
    ValueLookup result;
    if (!system_->machine && !system_->copy) {
        result.sizeError = SystemError(ERROR_INVALID_HANDLE);
        return result;
    }
    // The copy's value wins; a value it lacks is the machine-wide key's.
    Lookup lookup = LookUp(system_->copy, name);
    if (lookup.sizeStatus == ERROR_FILE_NOT_FOUND) lookup = LookUp(system_->machine, name);
    if (lookup.sizeStatus != ERROR_SUCCESS)
        result.sizeError = SystemError(lookup.sizeStatus);
    else if (lookup.dataStatus != ERROR_SUCCESS)
        result.dataError = SystemError(lookup.dataStatus);
    else
        result.value = std::move(lookup.value);
    return result;
}

// Each value is a registry write of its own: Windows has no way to store two at once.
std::error_code TRegistry::SystemWriteStrings(std::span<const RegString> values,
                                              std::size_t& failed) {
    auto writeOne = [](System& open, const std::string& name, const std::string& value) {
        HKEY target = open.machine;
        if (!open.copyPath.empty()) {
            if (!open.copy) {
                LONG status = CreateCopy(open.copyPath, &open.copy);
                if (status != ERROR_SUCCESS) {
                    open.copy = nullptr;
                    return SystemError(status);
                }
            }
            target = open.copy;
        }
        if (!target) return SystemError(ERROR_INVALID_HANDLE);
        std::wstring text = Wide(value);
        return SystemError(::RegSetValueExW(
            target, Wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))));
    };
    for (failed = 0; failed < values.size(); ++failed)
        if (auto error = writeOne(*system_, values[failed].name, values[failed].value))
            return error;
    return {};
}

void TRegistry::SystemCloseKey() {
    system_->Close();
}

}  // namespace vorsilan
