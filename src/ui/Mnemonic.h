#pragma once

#include <string>
#include <string_view>

namespace vorsilan {

// The '&' marks of a caption, read the one way for Alt and for what is shown and read aloud.

// The letter a caption marks with "&" for Alt ("&&" is a plain "&"), in upper case; 0 for none
// and for a letter outside ASCII, which no Alt key reaches here.
char MnemonicOf(std::string_view caption);
// A caption as it is shown and read: each marking "&" left out, "&&" as one "&".
std::string WithoutMnemonic(std::string_view caption);

}  // namespace vorsilan
