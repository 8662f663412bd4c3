// Makes a registry key read-only for everyone, or gives everyone full access again, as an
// administrator would for standard users: key-rights read|full HKLM|HKCU PATH. The 32-bit view
// for HKLM, the program's own. Wine keeps such rights only while its wineserver runs.
#include <cstring>

#include "support/KeyAccess.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    HKEY root = std::strcmp(argv[2], "HKLM") == 0 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    DWORD access = std::strcmp(argv[1], "read") == 0 ? KEY_READ : KEY_ALL_ACCESS;
    return vorsilan::test::SetKeyAccess(root, argv[3], access) ? 0 : 1;
}
