#include <cstdio>

#include "Console.h"

namespace vorsilan {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool WriteToConsole(Stream stream, std::string_view text, std::string_view) {
    std::FILE* file = stream == Stream::Output ? stdout : stderr;
    // A full disk or a closed pipe shows only at the flush.
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}

}  // namespace vorsilan
