// The INI writer's edit of the text itself, the same on every platform.
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "support/CoreIni.h"
#include "support/Utf16.h"

namespace vorsilan {
namespace {

using test::kClient;
using test::kSection;
using test::kServer;

// Golden fixtures: the whole text before, one write, the whole text after.
struct Edit {
    // Doubles as the generated test's name, through the lambda at the end of each table, so gtest
    // needs it to be letters, digits or underscores and unique within its table. The same name may
    // stand in two tables, as SecondByteOrderMarkIsText does, since the table's own prefix keeps
    // the two tests apart.
    const char* name;
    // Raw bytes of the file, mark included. It is a std::string because UTF-16 text is full of
    // zero bytes, which a C string would end at.
    std::string before;
    // Given in UTF-8 whatever the encoding of the file: the row ValueBeyondAsciiInTheFilesEncoding
    // passes UTF-8 and expects big-endian units. An empty section means the lines before the first
    // header, so that k set to 3 in "k=1\n[]\nk=2\n" changes the first line and not the one below
    // "[]".
    std::string section, key, value;
    // Compared byte for byte, and also fed back as an input by the test of both keys, so each row
    // supplies two files to edit.
    std::string after;
};

// A whole UTF-16 file: the byte-order mark, then the text (UTF-8 here) in that byte order.
std::string Le(std::string_view utf8) {
    // U+FEFF with its low byte first. Le("[") is the four bytes FF FE 5B 00. The helper adds no
    // mark itself, which is why the lone surrogate rows can append more of its output behind an Le
    // text.
    return "\xFF\xFE" + test::Utf16Le(utf8);
}

// Built from the little-endian bytes, so that both byte orders of a row come from one conversion
// and differ only in the order within each unit.
std::string Be(std::string_view utf8) {
    std::string bytes = test::Utf16Le(utf8);
    // Swaps inside each two-byte unit and leaves the order of the units alone, which is also right
    // for surrogate pairs: U+1F600 goes from 3D D8 00 DE to D8 3D DE 00. Testing i + 1 against the
    // size, rather than i against size - 1, keeps an empty text from wrapping around below zero.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
    // The mark goes on after the swap because it is already written high byte first; put on before
    // the loop, it would be turned into the little-endian one.
    return "\xFE\xFF" + bytes;
}

// A lone high surrogate, which no UTF-8 text holds, as UTF-16LE bytes.
const std::string kLoneSurrogateLe("\x00\xD8", 2);

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Edit.
// Failure messages and test listings then show the row's name instead of a dump of the object's
// bytes.
void PrintTo(const Edit& edit, std::ostream* out) {
    *out << edit.name;
}

// Holds no state of its own. Each TEST_P on it runs once for each row of all the tables
// instantiated below, so a row added to any table is checked both as a single write and as part of
// an edit of two values.
class WithIniValueEdits : public ::testing::TestWithParam<Edit> {};

// The single write: the row's value goes into the text before, and the outcome has to be the text
// after, with line breaks, marks, comments and bytes beyond ASCII included in the comparison.
TEST_P(WithIniValueEdits, GivesExactlyTheExpectedBytes) {
    const Edit& edit = GetParam();
    std::string result;
    // An assertion that stops the test, since comparing the text after a refusal would only add a
    // second, misleading failure. Comparing with an empty error code, instead of testing for
    // false, makes gtest print the code that came back.
    ASSERT_EQ(WithIniValue(edit.before, edit.section, edit.key, edit.value, result),
              std::error_code());
    // Both sides are std::string, so the comparison runs over the full length and does not end at
    // the zero bytes of UTF-16 text.
    EXPECT_EQ(result, edit.after);
}

// What OK leaves: both send keys set in one edit gives exactly the bytes of two writes in turn,
// the client key first, on every file of the tables, or is refused where either write would be,
// leaving the text as it was.
std::error_code TwoWrites(std::string_view text, std::string_view value, std::string& edited) {
    // Holds the text between the two writes. When the first write is refused, the function returns
    // before edited is passed on, so the caller's string keeps what it held.
    std::string first;
    if (auto error = WithIniValue(text, kSection, kClient, value, first)) return error;
    // Works on the outcome of the first write, not on text. If the first one had to add the
    // section, this one finds it there and puts the server key below the client key.
    return WithIniValue(first, kSection, kServer, value, edited);
}

// Must list the keys in the order TwoWrites sets them. When neither key is in the file, the order
// decides which line is added first, and the reverse order would give other bytes.
std::error_code OneEdit(std::string_view text, std::string_view value, std::string& edited) {
    const IniValue keys[] = {{kSection, kClient, value}, {kSection, kServer, value}};
    return WithIniValues(text, keys, edited);
}

// Takes the two writes in turn as the reference, so no table of expected bytes is needed here. The
// error codes must be equal too, not merely both set.
TEST_P(WithIniValueEdits, BothKeysInOneEditGiveTheBytesOfTwoWrites) {
    const Edit& edit = GetParam();
    // The text before often lacks the key, so that a line or a whole section is added; the text
    // after holds it already, so that a value is replaced. Using both takes each row through more
    // than one kind of edit.
    for (const std::string& text : {edit.before, edit.after}) {
        // The lengths differ on purpose. Writing "10" over a 3 moves all that follows by one byte,
        // or by two in UTF-16, and the empty value can move it back the other way, so a place
        // found for the second key before the first edit would be off. "3" and "5" keep the length
        // of a one-digit value.
        for (std::string_view value : {"3", "5", "10", ""}) {
            // Both start from the same text, so if both ways refuse the edit, the comparison below
            // still proves something: a string written before the refusal would no longer be equal
            // to the other.
            std::string two = "untouched", one = "untouched";
            std::error_code twoError = TwoWrites(text, value, two);
            EXPECT_EQ(OneEdit(text, value, one), twoError) << value;
            EXPECT_EQ(one, two) << value;
        }
        // Any other values of the table, in the order given.
        const IniValue values[] = {{edit.section, edit.key, edit.value}, {kSection, kServer, "7"}};
        // Here the first value is the row's own, which may belong to another section, or be a line
        // added at the very top that moves all the rest. In rows that set the server key
        // themselves, the same key is set twice in one edit: it gets 5 or 3 first and then 7, and
        // 7 has to be what stays.
        std::string first, two = "untouched", one = "untouched";
        std::error_code twoError = WithIniValue(text, edit.section, edit.key, edit.value, first);
        // Skipped after a refusal, so that two keeps its starting text, just as TwoWrites leaves
        // its output alone.
        if (!twoError) twoError = WithIniValue(first, kSection, kServer, "7", two);
        EXPECT_EQ(WithIniValues(text, values, one), twoError);
        EXPECT_EQ(one, two);
    }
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

// A file with a UTF-16 byte-order mark is edited in UTF-16 of its byte order, on its units: the
// bytes of a unit are never split (U+0D0A holds an LF and a CR byte, U+5B5D a "[" and a "]").
// clang-format off
INSTANTIATE_TEST_SUITE_P(Utf16, WithIniValueEdits, ::testing::Values(
    Edit{"LeValueReplaced",
         Le("[COMMUNICATIONS]\r\nnet_mdm_client_send_every = 3 ; old\r\nport=1\r\n"),
         kSection, kClient, "5",
         Le("[COMMUNICATIONS]\r\nnet_mdm_client_send_every = 5\r\nport=1\r\n")},
    Edit{"BeValueReplaced",
         Be("[COMMUNICATIONS]\r\nnet_mdm_client_send_every = 3 ; old\r\nport=1\r\n"),
         kSection, kClient, "5",
         Be("[COMMUNICATIONS]\r\nnet_mdm_client_send_every = 5\r\nport=1\r\n")},
    Edit{"LeKeyWithLfInACrlfFile",
         Le("[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\nport=1\r\n"),
         kSection, kClient, "5",
         Le("[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\nport=1\r\n")},
    Edit{"BeKeyWithCrlfInAnLfFile",
         Be("[COMMUNICATIONS]\nnet_mdm_client_send_every=3\r\nport=1\n"),
         kSection, kClient, "5",
         Be("[COMMUNICATIONS]\nnet_mdm_client_send_every=5\r\nport=1\n")},
    Edit{"LeKeyAddedWithTheFilesLf",
         Le("[COMMUNICATIONS]\nport=1\n\n[VIDEO]\r\n"), kSection, kServer, "3",
         Le("[COMMUNICATIONS]\nport=1\nnet_mdm_server_send_every=3\n\n[VIDEO]\r\n")},
    Edit{"BeKeyAddedWithTheFilesCrlf",
         Be("[COMMUNICATIONS]\r\nport=1"), kSection, kServer, "3",
         Be("[COMMUNICATIONS]\r\nport=1\r\nnet_mdm_server_send_every=3\r\n")},
    Edit{"LeSectionAdded", Le("[VIDEO]\nfps=60"), kSection, kClient, "3",
         Le("[VIDEO]\nfps=60\n[COMMUNICATIONS]\nnet_mdm_client_send_every=3\n")},
    Edit{"BeSectionAdded", Be("[VIDEO]\r\nfps=60\r\n"), kSection, kClient, "3",
         Be("[VIDEO]\r\nfps=60\r\n[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n")},
    Edit{"LeLoneCrFileGetsCrlf", Le("[COMMUNICATIONS]\rport=1\r"), kSection, kClient, "3",
         Le("[COMMUNICATIONS]\rport=1\rnet_mdm_client_send_every=3\r\n")},
    Edit{"LeByteOrderMarkOnly", "\xFF\xFE", kSection, kClient, "3",
         Le("[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n")},
    Edit{"BeByteOrderMarkOnly", "\xFE\xFF", kSection, kClient, "3",
         Be("[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\n")},
    Edit{"UnitsHoldingBreakBytesAreText",
         Le("[COMMUNICATIONS]\r\nport=\u0D0A\u5B5Dnet_mdm_client_send_every=3\r\n"),
         kSection, kClient, "5",
         Le("[COMMUNICATIONS]\r\nport=\u0D0A\u5B5Dnet_mdm_client_send_every=3\r\n"
            "net_mdm_client_send_every=5\r\n")},
    Edit{"OtherLineBreaksAndSpacesAreText",
         Le("[COMMUNICATIONS]\nx=1\u2028net_mdm_client_send_every=1\u0085"
            "net_mdm_client_send_every=2\n\u00A0net_mdm_client_send_every=3\n"
            "\u3000net_mdm_client_send_every=4\n"),
         kSection, kClient, "5",
         Le("[COMMUNICATIONS]\nx=1\u2028net_mdm_client_send_every=1\u0085"
            "net_mdm_client_send_every=2\n\u00A0net_mdm_client_send_every=3\n"
            "\u3000net_mdm_client_send_every=4\nnet_mdm_client_send_every=5\n")},
    Edit{"SecondByteOrderMarkIsText", Le("\uFEFF[COMMUNICATIONS]\n"), kSection, kClient, "5",
         Le("\uFEFF[COMMUNICATIONS]\n[COMMUNICATIONS]\nnet_mdm_client_send_every=5\n")},
    Edit{"LoneSurrogateKept",
         Le("[COMMUNICATIONS]\r\nname=") + kLoneSurrogateLe +
             test::Utf16Le("\r\nnet_mdm_client_send_every=3\r\n"),
         kSection, kClient, "5",
         Le("[COMMUNICATIONS]\r\nname=") + kLoneSurrogateLe +
             test::Utf16Le("\r\nnet_mdm_client_send_every=5\r\n")},
    Edit{"ValueBeyondAsciiInTheFilesEncoding", Be("[COMMUNICATIONS]\nx=\u00E9\n"),
         kSection, "x", "\u00E9t\u00E9 \U0001F600",
         Be("[COMMUNICATIONS]\nx=\u00E9t\u00E9 \U0001F600\n")},
    // Letters that fold into ASCII ones in some reader after the key we change cannot matter.
    Edit{"FoldingLetterAfterTheKey",
         Le("[COMMUNICATIONS]\nnet_mdm_client_send_every=3\nnet_mdm_cl\u0131ent_send_every=7\n"),
         kSection, kClient, "5",
         Le("[COMMUNICATIONS]\nnet_mdm_client_send_every=5\nnet_mdm_cl\u0131ent_send_every=7\n")}),
    [](const ::testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });
// clang-format on

TEST(WithIniValue, RefusesWhatItCannotEditSafely) {
    // One refused edit for each row, with why shown when the edit goes through after all. In the
    // rows with an empty content the file cannot be the cause, so the section, key or value must
    // be what is refused.
    struct Row {
        const char* why;
        // The first row gives its length, 8, because a plain literal would end at the NUL and
        // leave a harmless "[A]\nx=". The NUL unit rows append two zero bytes, which keeps the
        // length even, so that they are not refused for half a unit instead.
        std::string content, section, key, value;
    } rows[] = {
        {"NUL byte", std::string("[A]\nx=\0\n", 8), kSection, kClient, "3"},
        // Half a unit at the end, which Wine's reader reads past.
        {"UTF-16 LE of odd length", Le("[A]\r\n") + "x", kSection, kClient, "3"},
        {"UTF-16 BE of odd length", Be("[A]\r\n") + "x", kSection, kClient, "3"},
        {"UTF-16 mark and one byte", "\xFF\xFE[", kSection, kClient, "3"},
        {"NUL unit, LE", Le("[COMMUNICATIONS]\nx=") + std::string(2, '\0'), kSection, kClient, "3"},
        {"NUL unit, BE", Be("[COMMUNICATIONS]\nx=") + std::string(2, '\0'), kSection, kClient, "3"},
        // A name that matches ours only if the reader folds a letter beyond ASCII into ASCII.
        {"dotted capital I in a header", Le("[COMMUN\u0130CATIONS]\n[COMMUNICATIONS]\n"), kSection,
         kClient, "3"},
        {"dotless i in a key", Le("[COMMUNICATIONS]\nnet_mdm_cl\u0131ent_send_every=1\n"), kSection,
         kClient, "3"},
        {"long s in a key", Be("[COMMUNICATIONS]\nnet_mdm_client_\u017Fend_every=1\n"), kSection,
         kClient, "3"},
        {"Kelvin sign in a key", Le("[COMMUNICATIONS]\n\u212A=1\n"), kSection, "k", "3"},
        {"section beyond ASCII for UTF-16", Le("[\u00C9]\n"), "\u00C9", kClient, "3"},
        {"key beyond ASCII for UTF-16", Le("[A]\n"), "A", "\u00E9", "3"},
        {"value not UTF-8 for UTF-16", Le("[A]\n"), "A", kClient, "\xFF"},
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
        // An error code is true when it holds an error. Which error it is stays open here; the
        // rows only fix that there is one.
        EXPECT_TRUE(WithIniValue(row.content, row.section, row.key, row.value, edited)) << row.why;
        EXPECT_EQ(edited, "untouched") << row.why;
        // Refused as a first value and as a second one, with nothing set.
        const IniValue first[] = {{row.section, row.key, row.value}, {kSection, kServer, "3"}};
        // edited is not reset between these calls, so the last check of the loop covers both of
        // them.
        EXPECT_TRUE(WithIniValues(row.content, first, edited)) << row.why;
        // The value for OTHER is a plain one, so a writer working through the list could have
        // applied it before it meets the row's value. Nothing of it may reach edited. The
        // byte-order mark row is still refused in this place, since a key of the nameless section
        // goes to the top, ahead of an added [OTHER].
        const IniValue second[] = {{"OTHER", "k", "1"}, {row.section, row.key, row.value}};
        EXPECT_TRUE(WithIniValues(row.content, second, edited)) << row.why;
        EXPECT_EQ(edited, "untouched") << row.why;
    }
}

// The scan for headers and NUL bytes reads sixteen bytes, or a machine word, at a time: a NUL
// is refused and a header is found at every place in and around a block, before, inside and
// after the section, whether the edit is the first value's or a later one's. The lines between
// the headers are longer than two blocks, so that a NUL also sits in blocks without a "[".
TEST(WithIniValues, FindsEveryNulAndHeaderWhereverItSits) {
    // 174 bytes, with the edited section in the middle. Its "[" is at offset 47, the last byte of
    // the third block of sixteen counted from the start of the text; one byte of padding moves it
    // to 48, the first byte of the next block.
    const std::string text =
        "[VIDEO]\r\nwidth=1024\r\nheight=768\r\nfullscreen=1\r\n[COMMUNICATIONS]\r\n"
        "net_mdm_client_send_every=3\r\nnet_mdm_server_send_every=3\r\n[SOUND]\r\n"
        "volume=7\r\nmusic_volume=5\r\nvoice_volume=6\r\n";
    const IniValue both[] = {{kSection, kClient, "5"}, {kSection, kServer, "5"}};
    std::string expected;
    ASSERT_FALSE(WithIniValue(text, kSection, kClient, "5", expected));
    // The copy keeps the input apart from the output, as expected is both here. Afterwards it
    // holds the text with both 3s of the section turned into 5s.
    ASSERT_FALSE(WithIniValue(std::string(expected), kSection, kServer, "5", expected));
    // Runs up to and including the size, so the last round puts the NUL behind the final line
    // break: 175 places, from 0 to 174.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        std::string withNul = text;
        // Inserted and not written over a byte, so the text stays whole and the NUL is the only
        // thing that can cause the refusal.
        withNul.insert(at, 1, '\0');
        std::string edited = "untouched";
        // Asks for the exact error, since a scan that missed the NUL and failed for some other
        // reason would otherwise pass.
        EXPECT_EQ(WithIniValues(withNul, both, edited),
                  std::make_error_code(std::errc::illegal_byte_sequence))
            << "NUL at " << at;
        EXPECT_EQ(edited, "untouched") << "NUL at " << at;
    }
    // From 0 to 32 bytes, two whole blocks, so each header starts at each of the sixteen places in
    // a block, and at each place in a machine word, at least twice.
    for (std::size_t pad = 0; pad < 33; ++pad) {
        // Semicolons turn the first line into a comment, ";[VIDEO]" for a pad of 1. That hides
        // only a section the edit has no use for, so the rest of the text must come out as it does
        // without padding.
        const std::string padding(pad, ';');
        std::string edited;
        ASSERT_FALSE(WithIniValues(padding + text, both, edited)) << pad;
        // The padding has to come back unchanged in front, which also shows that the places of
        // both edits moved along with it.
        EXPECT_EQ(edited, padding + expected) << pad << " bytes before the text";
    }
}

}  // namespace
}  // namespace vorsilan
