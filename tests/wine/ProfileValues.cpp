// Prints, one line per file name read from the list file named on the command line, the value
// of "path" in section "Marker" as the system's profile reader gets it from that file, or
// "(none)" when it gets none. Under Wine this shows which file Wine opens for a name.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

// The entry the C run-time calls in a -municode program.
int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    FILE* list = _wfopen(argv[1], L"rb");
    if (!list) return 3;
    _setmode(_fileno(stdout), _O_BINARY);
    char name[4096];
    while (std::fgets(name, sizeof name, list)) {
        name[std::strcspn(name, "\r\n")] = '\0';
        char value[4096];
        ::GetPrivateProfileStringA("Marker", "path", "(none)", value, sizeof value, name);
        std::printf("%s\n", value);
    }
    std::fclose(list);
    return 0;
}
