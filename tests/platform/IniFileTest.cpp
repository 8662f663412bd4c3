// The INI writer's edit of the text itself, the same on every platform.
#include <gtest/gtest.h>

#include "platform/IniFile.h"

namespace vorsilan {
namespace {

constexpr const char* kSection = "COMMUNICATIONS";
constexpr const char* kClient = "net_mdm_client_send_every";
constexpr const char* kServer = "net_mdm_server_send_every";

// Golden fixtures: the whole text before, one write, the whole text after.
struct Edit {
    const char* name;
    std::string before;
    std::string section, key, value;
    std::string after;
};

void PrintTo(const Edit& edit, std::ostream* out) {
    *out << edit.name;
}

class WithIniValueEdits : public ::testing::TestWithParam<Edit> {};

TEST_P(WithIniValueEdits, GivesExactlyTheExpectedBytes) {
    const Edit& edit = GetParam();
    std::string result;
    ASSERT_EQ(WithIniValue(edit.before, edit.section, edit.key, edit.value, result),
              std::error_code());
    EXPECT_EQ(result, edit.after);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fixtures, WithIniValueEdits, ::testing::Values(
    Edit{"ValueReplacedOnItsLine",
         "; host settings\r\n[VIDEO]\r\nfps = 60\r\n\r\n[COMMUNICATIONS]\r\nport=47624\r\n"
         "net_mdm_client_send_every = 3\r\n  ; keep this\r\nzzz=1\r\n",
         kSection, kClient, "5",
         "; host settings\r\n[VIDEO]\r\nfps = 60\r\n\r\n[COMMUNICATIONS]\r\nport=47624\r\n"
         "net_mdm_client_send_every = 5\r\n  ; keep this\r\nzzz=1\r\n"},
    Edit{"KeySpellingAndSpacingKept",
         "[communications]\n  NET_MDM_Client_Send_Every\t=\t 3 ; old comment\nx=1\n",
         kSection, kClient, "5",
         "[communications]\n  NET_MDM_Client_Send_Every\t=\t 5\nx=1\n"},
    Edit{"EmptyValueFilled", "[COMMUNICATIONS]\nnet_mdm_client_send_every=\n",
         kSection, kClient, "3", "[COMMUNICATIONS]\nnet_mdm_client_send_every=3\n"},
    Edit{"HeaderDifferingInCaseMatched", "[Communications]\r\nport=1\r\n",
         kSection, kServer, "5", "[Communications]\r\nport=1\r\nnet_mdm_server_send_every=5\r\n"},
    Edit{"HeaderWithBlanksMatched", "  [ COMMUNICATIONS ]  \nport=1\n",
         kSection, kServer, "5", "  [ COMMUNICATIONS ]  \nport=1\nnet_mdm_server_send_every=5\n"},
    Edit{"MissingKeyAddedAfterLastNonBlankLine",
         "[COMMUNICATIONS]\r\nport=1\r\n\r\n\r\n[OTHER]\r\na=b\r\n",
         kSection, kServer, "3",
         "[COMMUNICATIONS]\r\nport=1\r\nnet_mdm_server_send_every=3\r\n\r\n\r\n[OTHER]\r\na=b\r\n"},
    Edit{"MissingKeyInEmptySection", "[COMMUNICATIONS]\n[OTHER]\n",
         kSection, kClient, "3", "[COMMUNICATIONS]\nnet_mdm_client_send_every=3\n[OTHER]\n"},
    Edit{"MissingKeyAtEndWithoutBreak", "[COMMUNICATIONS]\r\nport=1",
         kSection, kClient, "3", "[COMMUNICATIONS]\r\nport=1\r\nnet_mdm_client_send_every=3\r\n"},
    Edit{"MissingSectionAppended", "[VIDEO]\r\nfps=60\r\n",
         kSection, kClient, "3",
         "[VIDEO]\r\nfps=60\r\n[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n"},
    Edit{"MissingSectionAfterLastLineWithoutBreak", "[VIDEO]\nfps=60",
         kSection, kClient, "3", "[VIDEO]\nfps=60\n[COMMUNICATIONS]\nnet_mdm_client_send_every=3\n"},
    Edit{"EmptyFileGetsCrlf", "", kSection, kClient, "3",
         "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n"},
    Edit{"MixedBreaksKeptAndFirstLinesBreakUsed",
         "[A]\r\nx=1\n[COMMUNICATIONS]\r\nport=1\nlast=2\r\n",
         kSection, kClient, "5",
         "[A]\r\nx=1\n[COMMUNICATIONS]\r\nport=1\nlast=2\r\nnet_mdm_client_send_every=5\r\n"},
    Edit{"Utf8BomKeptAndFirstHeaderSeen", "\xEF\xBB\xBF[COMMUNICATIONS]\nport=1\n",
         kSection, kClient, "5", "\xEF\xBB\xBF[COMMUNICATIONS]\nport=1\nnet_mdm_client_send_every=5\n"},
    Edit{"FirstMatchingSectionAndKeyWin",
         "[COMMUNICATIONS]\nnet_mdm_client_send_every=1\nnet_mdm_client_send_every=2\n"
         "[COMMUNICATIONS]\nnet_mdm_client_send_every=9\n",
         kSection, kClient, "5",
         "[COMMUNICATIONS]\nnet_mdm_client_send_every=5\nnet_mdm_client_send_every=2\n"
         "[COMMUNICATIONS]\nnet_mdm_client_send_every=9\n"},
    Edit{"KeyInOtherSectionNotTouched",
         "[VIDEO]\nnet_mdm_client_send_every=1\n[COMMUNICATIONS]\n",
         kSection, kClient, "5",
         "[VIDEO]\nnet_mdm_client_send_every=1\n[COMMUNICATIONS]\nnet_mdm_client_send_every=5\n"},
    Edit{"CommentedKeyIsNoKey", "[COMMUNICATIONS]\n;net_mdm_client_send_every=1\n",
         kSection, kClient, "5",
         "[COMMUNICATIONS]\n;net_mdm_client_send_every=1\nnet_mdm_client_send_every=5\n"},
    Edit{"KeyBeforeAnySectionIgnored", "net_mdm_client_send_every=1\r\n",
         kSection, kClient, "5",
         "net_mdm_client_send_every=1\r\n[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\n"},
    // Found by fuzzing: a lone CR ending the file once became half of a CRLF only after a key
    // was added behind it, turning the line before into a header of another section.
    Edit{"LoneCrAtTheEndEndsTheLine", "[COMMUNICATIONS]\nport=1\n[OTHER]\r",
         kSection, kClient, "3",
         "[COMMUNICATIONS]\nport=1\nnet_mdm_client_send_every=3\n[OTHER]\r"},
    // A lone CR is a whole line end: nothing completes it before an added line.
    Edit{"LoneCrAtTheEndNeedsNothingBeforeANewSection", "[OTHER]\r", kSection, kClient, "3",
         "[OTHER]\r[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n"},
    Edit{"LoneCrAtTheEndNeedsNothingBeforeANewKey", "[COMMUNICATIONS]\r", kSection, kClient, "3",
         "[COMMUNICATIONS]\rnet_mdm_client_send_every=3\r\n"},
    Edit{"EightBitBytesKept", "[COMMUNICATIONS]\n\xE9t\xE9=\xFF\nnet_mdm_client_send_every=3\n",
         kSection, kClient, "5", "[COMMUNICATIONS]\n\xE9t\xE9=\xFF\nnet_mdm_client_send_every=5\n"}),
    [](const ::testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });
// clang-format on

// The lines as the Windows profile reader sees them (checked against Wine's reader): each row is
// a file on which the reader and a writer with a narrower grammar disagreed, and the edit that
// makes the reader return the new value.
// clang-format off
INSTANTIATE_TEST_SUITE_P(ReaderLineGrammar, WithIniValueEdits, ::testing::Values(
    Edit{"HeaderWithCommentAfterIt", "[COMMUNICATIONS] ; network\r\nport=1\r\n",
         kSection, kClient, "5",
         "[COMMUNICATIONS] ; network\r\nport=1\r\nnet_mdm_client_send_every=5\r\n"},
    Edit{"HeaderWithTextAfterIt", "[COMMUNICATIONS]x\nnet_mdm_client_send_every=3\n",
         kSection, kClient, "5", "[COMMUNICATIONS]x\nnet_mdm_client_send_every=5\n"},
    Edit{"HeaderNameRunsToTheLastBracket", "[COMMUNICATIONS]x]\nnet_mdm_client_send_every=3\n",
         kSection, kClient, "5",
         "[COMMUNICATIONS]x]\nnet_mdm_client_send_every=3\n"
         "[COMMUNICATIONS]\nnet_mdm_client_send_every=5\n"},
    Edit{"BracketWithoutCloseIsAKeyLineInTheSection",
         "[COMMUNICATIONS]\r\n[port\r\nnet_mdm_client_send_every=3\r\n",
         kSection, kClient, "5",
         "[COMMUNICATIONS]\r\n[port\r\nnet_mdm_client_send_every=5\r\n"},
    Edit{"TextBeforeTheBracketIsNoHeader", "x [COMMUNICATIONS]\nnet_mdm_client_send_every=3\n",
         kSection, kClient, "5",
         "x [COMMUNICATIONS]\nnet_mdm_client_send_every=3\n"
         "[COMMUNICATIONS]\nnet_mdm_client_send_every=5\n"},
    Edit{"VerticalTabAndFormFeedAroundAHeader", "\v[\fCOMMUNICATIONS\v]\f\r\nport=1\r\n",
         kSection, kServer, "3",
         "\v[\fCOMMUNICATIONS\v]\f\r\nport=1\r\nnet_mdm_server_send_every=3\r\n"},
    Edit{"VerticalTabAndFormFeedAroundAKey",
         "[COMMUNICATIONS]\n\f net_mdm_client_send_every\v=\f3\v\n",
         kSection, kClient, "5", "[COMMUNICATIONS]\n\f net_mdm_client_send_every\v=\f5\n"},
    Edit{"DosEndOfFileMarkIsABlank", "\x1A[COMMUNICATIONS]\nnet_mdm_client_send_every=3\x1A\n",
         kSection, kClient, "5", "\x1A[COMMUNICATIONS]\nnet_mdm_client_send_every=5\n"},
    Edit{"NoBreakSpaceIsText", "[COMMUNICATIONS]\n\xA0net_mdm_client_send_every=3\n",
         kSection, kClient, "5",
         "[COMMUNICATIONS]\n\xA0net_mdm_client_send_every=3\nnet_mdm_client_send_every=5\n"},
    Edit{"BlankLinesOfEveryBlank", "[COMMUNICATIONS]\nport=1\n \t\v\f\x1A\n\n[X]\n",
         kSection, kClient, "5",
         "[COMMUNICATIONS]\nport=1\nnet_mdm_client_send_every=5\n \t\v\f\x1A\n\n[X]\n"},
    Edit{"KeyWithoutEqualsGetsTheValue",
         "[COMMUNICATIONS]\r\nnet_mdm_client_send_every\r\nport=1\r\n",
         kSection, kClient, "5",
         "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nport=1\r\n"},
    Edit{"KeyWithoutEqualsShadowsALaterLine",
         "[COMMUNICATIONS]\n  NET_MDM_CLIENT_SEND_EVERY \t\nnet_mdm_client_send_every=3\n",
         kSection, kClient, "5",
         "[COMMUNICATIONS]\n  NET_MDM_CLIENT_SEND_EVERY=5 \t\nnet_mdm_client_send_every=3\n"},
    Edit{"IndentedCommentIsNoKey", "[COMMUNICATIONS]\n\v ;net_mdm_client_send_every=3\n",
         kSection, kClient, "5",
         "[COMMUNICATIONS]\n\v ;net_mdm_client_send_every=3\nnet_mdm_client_send_every=5\n"},
    Edit{"CommentedHeaderIsNoHeader", ";[COMMUNICATIONS]\nnet_mdm_client_send_every=3\n",
         kSection, kClient, "5",
         ";[COMMUNICATIONS]\nnet_mdm_client_send_every=3\n"
         "[COMMUNICATIONS]\nnet_mdm_client_send_every=5\n"},
    Edit{"FirstOfTwoSectionsInOtherCaseGetsTheKey",
         "[communications]\nport=1\n[COMMUNICATIONS]\nnet_mdm_client_send_every=3\n",
         kSection, kClient, "5",
         "[communications]\nport=1\nnet_mdm_client_send_every=5\n"
         "[COMMUNICATIONS]\nnet_mdm_client_send_every=3\n"},
    Edit{"LoneCrEndsLines",
         "[VIDEO]\rfps=60\r[COMMUNICATIONS]\rnet_mdm_client_send_every=3\rport=1\r",
         kSection, kClient, "5",
         "[VIDEO]\rfps=60\r[COMMUNICATIONS]\rnet_mdm_client_send_every=5\rport=1\r"},
    Edit{"LoneCrFileGetsCrlfForAnAddedKey", "[COMMUNICATIONS]\rport=1\r[OTHER]\r",
         kSection, kClient, "5",
         "[COMMUNICATIONS]\rport=1\rnet_mdm_client_send_every=5\r\n[OTHER]\r"},
    Edit{"LoneCrFileGetsCrlfForAnAddedSection", "[VIDEO]\rfps=60", kSection, kClient, "5",
         "[VIDEO]\rfps=60\r\n[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\n"},
    Edit{"LfThenCrIsTwoLineEnds", "[COMMUNICATIONS]\n\rport=1\n\r", kSection, kClient, "5",
         "[COMMUNICATIONS]\n\rport=1\nnet_mdm_client_send_every=5\n\r"},
    Edit{"BlanksAfterTheByteOrderMark", "\xEF\xBB\xBF \t[COMMUNICATIONS]\r\n",
         kSection, kClient, "5",
         "\xEF\xBB\xBF \t[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\n"},
    Edit{"SecondByteOrderMarkIsText", "\xEF\xBB\xBF\xEF\xBB\xBF[COMMUNICATIONS]\n",
         kSection, kClient, "5",
         "\xEF\xBB\xBF\xEF\xBB\xBF[COMMUNICATIONS]\n[COMMUNICATIONS]\nnet_mdm_client_send_every=5\n"},
    Edit{"NamelessSectionIsTheLinesBeforeTheFirstHeader", "k=1\n[]\nk=2\n", "", "k", "3",
         "k=3\n[]\nk=2\n"},
    Edit{"NamelessSectionKeyAddedAtTheTop", "\xEF\xBB\xBF[A]\nx=1\n", "", "k", "3",
         "\xEF\xBB\xBFk=3\n[A]\nx=1\n"}),
    [](const ::testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });
// clang-format on

TEST(WithIniValue, RefusesWhatItCannotEditSafely) {
    struct Row {
        const char* why;
        std::string content, section, key, value;
    } rows[] = {
        {"UTF-16 LE", std::string("\xFF\xFE[\0A\0]\0", 8), kSection, kClient, "3"},
        {"UTF-16 BE", std::string("\xFE\xFF\0[\0A\0]", 8), kSection, kClient, "3"},
        {"NUL byte", std::string("[A]\nx=\0\n", 8), kSection, kClient, "3"},
        {"break in value", "", kSection, kClient, "3\r\n[X]"},
        {"break in key", "", kSection, "a\nb", "3"},
        {"break in section", "", "A]\n[B", kClient, "3"},
        {"equals in key", "", kSection, "a=b", "3"},
        {"empty key", "", kSection, "  ", "3"},
        {"comment key", "", kSection, ";a", "3"},
        {"byte-order mark at the top", "", "", "\xEF\xBB\xBFk", "3"},
    };
    for (const Row& row : rows) {
        std::string edited = "untouched";
        EXPECT_TRUE(WithIniValue(row.content, row.section, row.key, row.value, edited)) << row.why;
        EXPECT_EQ(edited, "untouched") << row.why;
    }
}

}  // namespace
}  // namespace vorsilan
