#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/Exception.h"

namespace vorsilan::test {

// What ErrorText gives for a call that raised nothing.
inline constexpr std::string_view kNoError = "(no error)";

// The message of the E that call raised, for the test framework's own comparison with the text
// the user must see: kNoError when the call returned, and a text naming the other error when it
// raised something else, so that the comparison fails and shows why.
template <typename E = Exception, typename Call>
std::string ErrorText(Call&& call) {
    try {
        call();
    } catch (const E& error) {
        return error.Message();
    } catch (const std::exception& error) {
        return std::string("(another error: ") + error.what() + ")";
    }
    return std::string(kNoError);
}

}  // namespace vorsilan::test
