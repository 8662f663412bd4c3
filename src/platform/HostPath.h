#pragma once

#include <string>
#include <string_view>

namespace vorsilan {

// Translates path text in the host's Windows form into the path this system opens.
// A backslash is a separator like "/", and a run of separators counts as one; everything else
// stays as it stands, so relative text stays relative to the current directory and an empty
// folder before "\Core.ini" names the root. Every file operation of the platform layer goes
// through here; error messages keep the text the caller gave, not this translation.
std::string NativePath(std::string_view hostPath);

}  // namespace vorsilan
