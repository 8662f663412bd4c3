/*
 * Turns the argument list into a finished answer of stream, text and exit code, and prints nothing
 * itself. The first argument is judged before the number of arguments, so an error names one
 * argument only, followed by the usage text.
 */
#include "CommandLine.h"

namespace vorsilan {

namespace {

constexpr const char* UsageText =
    "Usage: vorsilan [--help | --version]\n"
    "Match the host program's network send rate to its frame rate.\n"
    "\n"
    "Started without arguments, vorsilan opens its dialog: name the folder that holds\n"
    "the host's Core.ini, choose 36 or 60 FPS and press OK.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

CommandLineAnswer UsageError(const std::string& problem) {
    return {Stream::Error, "vorsilan: " + problem + "\n" + UsageText, ExitUsage};
}

}  // namespace

std::optional<CommandLineAnswer> AnswerCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::nullopt;
    const std::string& first = arguments.front();
    if (first != "--help" && first != "--version") {
        // A lone "-" or an empty string is reported as an argument, since an option needs a
        // character after the dash.
        return UsageError(first.size() > 1 && first[0] == '-'
                              ? "unrecognized option '" + first + "'"
                              : "unexpected argument '" + first + "'");
    }
    // Both options stand alone: "--help x" is an error that names x.
    if (arguments.size() > 1) return UsageError("unexpected argument '" + arguments[1] + "'");
    if (first == "--help") return CommandLineAnswer{Stream::Output, UsageText, ExitSuccess};
    return CommandLineAnswer{Stream::Output, "vorsilan " VORSILAN_VERSION "\n", ExitSuccess};
}

}  // namespace vorsilan
