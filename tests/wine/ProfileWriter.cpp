// The Windows build's INI writer, run under Wine by the tests: sets both send keys with TIniFile
// in one change of the file, as OK does.
//   ProfileWriter LIST        LIST names one file per line, "<value> <file name>" in UTF-8; for
//                             each it prints "ok" or the error text on a line of its own
//   ProfileWriter --forever FILE   sets both keys to 3, 5, 3, ... until killed, as OK does, so
//                             the file is always one of two texts; "writing" once the first is
//                             done
//   ProfileWriter --repeat N FILE  sets the client key to 5, 3, 5, ... N times, for writers
//                             running at once; for each write "ok" or the error text
// --replace-file first: an existing file is put in place with ReplaceFileW, as on Windows,
// instead of the one rename the program makes under Wine.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/NativeFile_win32.h"
#include "platform/Utf16_win32.h"
#include "support/platform/TestHooks.h"

namespace {

void SetBoth(const std::string& file, const std::string& value) {
    const vorsilan::IniValue keys[] = {{"COMMUNICATIONS", "net_mdm_client_send_every", value},
                                       {"COMMUNICATIONS", "net_mdm_server_send_every", value}};
    vorsilan::TIniFile(file).WriteStrings(keys);
}

}  // namespace

// The entry the C run-time calls in a -municode program.
int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
    std::unique_ptr<vorsilan::NativeFileSystem> windowsWay;
    std::optional<vorsilan::ScopedFileSystem> useWindowsWay;
    if (argc > 1 && std::wstring(argv[1]) == L"--replace-file") {
        windowsWay = vorsilan::WindowsFileSystem(vorsilan::ReplaceWay::ReplaceFile);
        useWindowsWay.emplace(*windowsWay);
        --argc;
        ++argv;
    }
    if (argc == 4 && std::wstring(argv[1]) == L"--repeat") {
        const vorsilan::TIniFile ini(vorsilan::Utf8(argv[3]));
        for (int time = 0; time < std::stoi(argv[2]); ++time) {
            try {
                const char* value = time % 2 ? "3" : "5";
                ini.WriteString("COMMUNICATIONS", "net_mdm_client_send_every", value);
                std::printf("ok\n");
            } catch (const vorsilan::Exception& error) {
                std::printf("%s\n", error.Message().c_str());
            }
        }
        return 0;
    }
    if (argc == 3 && std::wstring(argv[1]) == L"--forever") {
        const std::string file = vorsilan::Utf8(argv[2]);
        SetBoth(file, "3");
        std::printf("writing\n");
        std::fflush(stdout);
        for (;;) {
            SetBoth(file, "5");
            SetBoth(file, "3");
        }
    }
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: ProfileWriter [--replace-file] LIST | --forever FILE | "
                     "--repeat N FILE\n");
        return 2;
    }
    std::ifstream list(std::filesystem::path(argv[1]), std::ios::binary);
    if (!list) {
        std::fprintf(stderr, "cannot open the list\n");
        return 2;
    }
    for (std::string line; std::getline(list, line);) {
        std::size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        try {
            SetBoth(line.substr(blank + 1), line.substr(0, blank));
            std::printf("ok\n");
        } catch (const vorsilan::Exception& error) {
            std::printf("%s\n", error.Message().c_str());
        }
    }
    std::fflush(stdout);
    return 0;
}
