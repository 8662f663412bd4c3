#pragma once

#include <string>
#include <string_view>

namespace vorsilan {

// The text of the central error box: the message, with a full stop added when it is not empty
// and its last character sorts above "." (so a message ending in an apostrophe gets none).
std::string ErrorBoxText(std::string_view message);

// The application title derived from an executable's path: the file name without folder, cut at
// its first ".", every character after the first in lower case.
std::string ApplicationTitle(std::string_view executablePath);

}  // namespace vorsilan
