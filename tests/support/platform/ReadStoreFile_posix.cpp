#include "TestHooks.h"
#include "platform/FileContent.h"
#include "platform/FileContent_p.h"

// The test program's ReadStoreFile, linked in place of the program's: tells the observer a test
// gave, then reads as the program's does.
namespace vorsilan {

namespace {

std::function<void(const std::string&)>& ReadObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

}  // namespace

std::error_code ReadStoreFile(const std::string& path, FileContent& content) {
    if (ReadObserver()) ReadObserver()(path);
    return ReadFileContent(path, content);
}

void SetStoreReadObserver(std::function<void(const std::string& path)> observer) {
    ReadObserver() = std::move(observer);
}

}  // namespace vorsilan
