/*
 * Ties the running program's path to its title; renaming the test binary breaks it.
 */
#include <gtest/gtest.h>

#include "platform/ExecutablePath.h"
#include "platform/Messages.h"

namespace vorsilan {
namespace {

TEST(RunningExecutablePath, NamesThisTestProgram) {
    EXPECT_EQ(ApplicationTitle(RunningExecutablePath()), "vorsilan_platform_tests");
}

}  // namespace
}  // namespace vorsilan
