/*
 * Checks with tables of inputs and expected texts how an error message is punctuated for display
 * and how an executable's path becomes a title, then applies the title rule to the running test
 * program's own path.
 */
#include <gtest/gtest.h>

#include "platform/ExecutablePath.h"
#include "ui/Messages.h"

namespace vorsilan {
namespace {

// Only the last byte decides, compared as unsigned: 0xA9 as a signed char would be negative and
// the last row would get no full stop. Empty text stays empty.
TEST(ErrorBoxText, AddsAFullStopOnlyAfterCharactersAboveIt) {
    struct Row {
        const char* message;
        const char* shown;
    } rows[] = {
        {"", ""},
        {"Unable to write to c:\\Core.ini", "Unable to write to c:\\Core.ini."},
        {"Failed to set data for 'Path'", "Failed to set data for 'Path'"},  // ' sorts below .
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"Done.", "Done."},
        {"Ends in a space ", "Ends in a space "},
        {"Ends in a slash/", "Ends in a slash/."},  // '/' sorts right above '.'
        {"Ends in a hyphen-", "Ends in a hyphen-"},
        {"Ends in 9", "Ends in 9."},
        {"\xC3\xA9", "\xC3\xA9."},  // bytes above 0x7F sort above "."
    };
    for (const Row& row : rows) EXPECT_EQ(ErrorBoxText(row.message), row.shown) << row.message;
}

// Both separators count on every platform, and the first letter keeps its case: "VORSILAN.EXE" is
// cut to "VORSILAN", then becomes "Vorsilan".
TEST(ApplicationTitle, FileNameCutAtTheFirstDotWithTheRestLowered) {
    struct Row {
        const char* path;
        const char* title;
    } rows[] = {
        {"/usr/bin/vorsilan", "vorsilan"},
        {"C:\\Program Files\\VORSILAN.EXE", "Vorsilan"},
        {"/opt/x/My.Tool.exe", "My"},
        {"/opt/x/ABC", "Abc"},
        {"relative/Vorsilan", "Vorsilan"},
        {"/opt/x/.hidden", ""},
        {"", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(ApplicationTitle(row.path), row.title) << row.path;
}

TEST(ApplicationTitle, OfTheRunningProgramIsItsName) {
    // Renaming the test executable breaks this expectation.
    EXPECT_EQ(ApplicationTitle(RunningExecutablePath()), "vorsilan_ui_tests");
}

}  // namespace
}  // namespace vorsilan
