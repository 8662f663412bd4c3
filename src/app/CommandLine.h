#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Console.h"

namespace vorsilan {

// The exit codes of the command line, as GNU programs have them.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitWriteFailed = 1;  // the answer could not be written
inline constexpr int ExitUsage = 2;

// What the command line asks for, answered without a window: one text for one stream, and the
// exit code to end with.
struct CommandLineAnswer {
    Stream stream = Stream::Output;
    std::string text;
    int exitCode = ExitSuccess;
};

// The answer to the program's arguments (without its own name, in UTF-8), or nothing when there
// are none and the dialog opens. "--help" gets the usage text and "--version" the program's name
// and version, on standard output; anything else, the toolkit's own options too, gets what was
// wrong and the usage text on standard error, with ExitUsage.
std::optional<CommandLineAnswer> AnswerCommandLine(const std::vector<std::string>& arguments);

}  // namespace vorsilan
