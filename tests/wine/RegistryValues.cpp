// The registry test's view of Wine's registry: every value of the given keys and of the keys
// below them, read with RegQueryValueExW, written to a file in plain ASCII so that no console
// code page stands between the bytes and the test. Keys are seen as 32-bit programs see them.
//   vorsilan_registry_values.exe OUTPUT KEY...   (KEY like HKEY_LOCAL_MACHINE\Software\Harvask)
// Lines: "KEY <path>", "VALUE <name> <type> <data>", "MISSING <path>"; names, paths and data as
// hexadecimal bytes (names and paths in UTF-16LE), "-" for none.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Hex(const void* data, std::size_t size) {
    if (size == 0) return "-";
    std::string out;
    char byte[3];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", static_cast<const unsigned char*>(data)[i]);
        out += byte;
    }
    return out;
}

std::string Hex(const std::wstring& text) {
    return Hex(text.data(), text.size() * sizeof(wchar_t));
}

void Dump(FILE* out, HKEY root, const std::wstring& rootName, const std::wstring& path) {
    std::wstring full = path.empty() ? rootName : rootName + L"\\" + path;
    HKEY key;
    // Wine's reg and regedit are 32-bit programs, as is the Windows build: their view counts.
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) {
        std::fprintf(out, "MISSING %s\n", Hex(full).c_str());
        return;
    }
    std::fprintf(out, "KEY %s\n", Hex(full).c_str());
    DWORD subkeys = 0, maxSubkey = 0, values = 0, maxName = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &maxSubkey, nullptr, &values,
                     &maxName, nullptr, nullptr, nullptr);
    for (DWORD i = 0; i < values; ++i) {
        std::wstring name(maxName + 1, L'\0');
        DWORD nameSize = maxName + 1;
        if (RegEnumValueW(key, i, name.data(), &nameSize, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            continue;
        name.resize(nameSize);
        DWORD type = 0, size = 0;
        RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
        std::vector<BYTE> data(size + 1);
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size) !=
            ERROR_SUCCESS) {
            std::fprintf(out, "VALUE %s failed -\n", Hex(name).c_str());
            continue;
        }
        std::fprintf(out, "VALUE %s %lu %s\n", Hex(name).c_str(), type,
                     Hex(data.data(), size).c_str());
    }
    for (DWORD i = 0; i < subkeys; ++i) {
        std::wstring name(maxSubkey + 1, L'\0');
        DWORD nameSize = maxSubkey + 1;
        if (RegEnumKeyExW(key, i, name.data(), &nameSize, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            continue;
        name.resize(nameSize);
        Dump(out, root, rootName, path.empty() ? name : path + L"\\" + name);
    }
    RegCloseKey(key);
}

}  // namespace

// The entry the C run-time calls in a -municode program.
int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    FILE* out = _wfopen(argv[1], L"wb");
    if (!out) return 1;
    const struct {
        const wchar_t* name;
        HKEY key;
    } roots[] = {{L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                 {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER}};
    for (int i = 2; i < argc; ++i) {
        std::wstring full = argv[i];
        std::wstring rootName = full.substr(0, full.find(L'\\'));
        std::wstring path = full.size() > rootName.size() ? full.substr(rootName.size() + 1) : L"";
        bool known = false;
        for (const auto& root : roots) {
            if (rootName == root.name) {
                Dump(out, root.key, root.name, path);
                known = true;
            }
        }
        if (!known) std::fprintf(out, "MISSING %s\n", Hex(full).c_str());
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
