#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorsilan {

// The terminal side of the program: the arguments it was started with, and its standard output
// and standard error. Nothing here needs a display or the widgetset.

// The arguments after the program's own name, in UTF-8. On Windows they come from the process's
// UTF-16 command line, not from argv, which holds them in the system's code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

enum class Stream { Output, Error };

// Writes UTF-8 text to standard output or standard error; true when all of it was written.
// vorsilan.exe is a GUI program, which Windows starts with neither: it writes to the handle it
// was given when its output is redirected, else to the console of the process that started it
// (text to a console goes as UTF-16, text to a file or pipe as UTF-8 with CRLF line ends). With
// neither, started from Explorer or a shortcut, it shows the text in a message box captioned
// title, with the stop icon for standard error and the information icon for standard output,
// and returns true once the box is closed. A POSIX program always has its two streams and needs
// no title.
bool WriteToConsole(Stream stream, std::string_view text, std::string_view title);

}  // namespace vorsilan
