#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace vorsilan {

// The one way a platform operation fails: an error object carrying the text the user will see.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Raised by StrToInt for text that is not an integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Raised by TRegistry.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// Returns pattern with its first "%s" replaced by arg; arg is inserted verbatim.
std::string Format(std::string_view pattern, std::string_view arg);

}  // namespace vorsilan
