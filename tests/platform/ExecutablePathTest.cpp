/*
 * Checks the running program's reported path by its file name alone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ExecutablePath.h"

namespace vorsilan {
namespace {

TEST(RunningExecutablePath, NamesThisTestProgram) {
    // stem() drops the folder and an extension such as .exe.
    EXPECT_EQ(std::filesystem::path(RunningExecutablePath()).stem(), "vorsilan_platform_tests");
}

}  // namespace
}  // namespace vorsilan
