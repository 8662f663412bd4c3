#include "FileContent.h"
#include "FileContent_p.h"

// Alone in its file, so that a program linking another ReadStoreFile never links this one.
namespace vorsilan {

std::error_code ReadStoreFile(const std::string& path, FileContent& content) {
    return ReadFileContent(path, content);
}

}  // namespace vorsilan
