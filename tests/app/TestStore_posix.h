#pragma once

// The program's stored choices as the dialog cases see them on Linux: the store file itself,
// below the test's own XDG_CONFIG_HOME, compared byte for byte.
#include <filesystem>
#include <string>

#include "support/TempFolder.h"

namespace vorsilan::test {

class TestStore {
public:
    explicit TestStore(const std::string& folder)
        : file_(folder + "/config/vorsilan/registry.reg") {
        Remove();
    }
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;
    ~TestStore() { Remove(); }

    static constexpr const char* kKey = "HKEY_LOCAL_MACHINE\\Software\\Harvask";

    void Write(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(file_).parent_path());
        WriteBytes(file_, text);
    }
    std::string Text() const {
        return std::filesystem::exists(file_) ? ReadBytes(file_) : std::string("(missing)");
    }
    static std::string Expected(const std::string& text) { return text; }
    static bool CanMakeReadOnly() { return true; }
    void MakeReadOnly() { std::filesystem::permissions(file_, std::filesystem::perms::owner_read); }

private:
    void Remove() {
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }
    std::string file_;
};

}  // namespace vorsilan::test
