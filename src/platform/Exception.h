#pragma once

#include <exception>
#include <string>
#include <utility>

namespace vorsilan {

// The program's errors: each carries the text the user will see. Inside the platform layer
// failures travel as std::error_code; only TIniFile, TRegistry and StrToInt turn them into these.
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

}  // namespace vorsilan
