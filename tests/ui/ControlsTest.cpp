// The controls' rules, on whichever widgetset the test is built with.
#include <climits>
#include <functional>
#include <stdexcept>
#include <vector>

#include "ComponentsTest.h"
#include "platform/Exception.h"
#include "support/OutsideCheck.h"
#include "support/ui/TestHooks.h"
#include "ui/BitBtn.h"
#include "ui/ControlLayout.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/Mnemonic.h"
#include "ui/RadioGroup.h"
#include "ui/SpeedButton.h"
#include "ui/Widgetset.h"

namespace vorsilan::tests {
namespace {

using Texts = std::vector<std::string>;
using ControlsTest = ComponentsTest;

TEST_F(ControlsTest, EditFiresOnceForEachRealChange) {
    auto* edit = Add<TEdit>("edit", {16, 36, 241, 21});
    edit->SetText("c:\\");
    Texts seen;
    edit->OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, edit);
        seen.push_back(edit->Text());
    };
    edit->SetText("c:\\");  // the same text: nothing
    EXPECT_EQ(seen, Texts{});
    edit->SetText("C:\\");           // differs in case only: a change
    EXPECT_EQ(seen, Texts{"C:\\"});  // fired before SetText returned
    edit->SetText("");
    EXPECT_EQ(seen, (Texts{"C:\\", ""}));

    Show();
    edit->SetFocus();
    SimulateTyping(*form_, "ab");
    SimulateKey(*form_, TKey::Left);  // moves the cursor, changes nothing
    SimulateKey(*form_, TKey::Backspace);
    EXPECT_EQ(seen, (Texts{"C:\\", "", "a", "ab", "b"}));
    SimulateTyping(*form_, "\xc3\xa9\xe2\x82\xac");  // UTF-8 both ways
    EXPECT_EQ(edit->Text(),
              "\xc3\xa9\xe2\x82\xac"
              "b");
}

// An error in a handler the user set off goes to the error box and ends only that handler; one
// set off by the program's own assignment reaches the code that made it.
TEST_F(ControlsTest, ErrorsOfUserEventsGoToTheBoxAndOfProgramChangesToTheCaller) {
    auto* edit = Add<TEdit>("edit", {16, 36, 241, 21});
    edit->OnChange = [](TObject*) { throw Exception("Unable to write to x"); };
    EXPECT_THROW(edit->SetText("y"), Exception);
    EXPECT_EQ(errors_, Texts{});
    Show();
    edit->SetFocus();
    SimulateTyping(*form_, "z");
    EXPECT_EQ(errors_, Texts{"Unable to write to x."});
    EXPECT_FALSE(formEnabledDuringBox_);
    EXPECT_TRUE(form_->Enabled());
    EXPECT_EQ(form_->FocusedControl(), edit);  // the focus is back where it was
}

// One assignment to a group of two items: assigned goes to SetItemIndex, index is what ItemIndex
// must give afterwards, with -1 for no selection.
struct ClampRow {
    const char* name;
    int assigned;
    int index;
};
void PrintTo(const ClampRow& row, std::ostream* out) {
    *out << row.name;
}

class RadioGroupClampTest : public ComponentsTest,
                            public ::testing::WithParamInterface<ClampRow> {};

TEST_P(RadioGroupClampTest, ClampsItsIndex) {
    auto* group = Add<TRadioGroup>("group", {16, 72, 265, 37});
    group->SetItems({"36 FPS", "60 FPS"});
    // Starting from a selected item makes the rows that end in -1 clear a real selection, and
    // makes the FirstItem row assign the index the group already has.
    group->SetItemIndex(0);
    group->SetItemIndex(GetParam().assigned);
    EXPECT_EQ(group->ItemIndex(), GetParam().index);
    // For an index of -1 both comparisons are false, so neither button may stay checked.
    EXPECT_EQ(group->Button(0)->Checked(), GetParam().index == 0);
    EXPECT_EQ(group->Button(1)->Checked(), GetParam().index == 1);
    group->SetItemIndex(0);  // a cleared group takes a selection again
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_TRUE(group->Button(0)->Checked());
}

// With two items the index runs from -1 to 1, so 7 and INT_MAX come down to 1, while -5 and
// INT_MIN come up to -1. The two extremes would also show up arithmetic on the index that
// overflows before it is limited.
INSTANTIATE_TEST_SUITE_P(
    Rows, RadioGroupClampTest,
    ::testing::Values(ClampRow{"FirstItem", 0, 0}, ClampRow{"SecondItem", 1, 1},
                      ClampRow{"NoSelection", -1, -1},
                      ClampRow{"BelowMinusOneGivesNoSelection", -5, -1},
                      ClampRow{"PastTheEndGivesTheLast", 7, 1},
                      ClampRow{"FarPastTheEnd", INT_MAX, 1}, ClampRow{"FarBelow", INT_MIN, -1}),
    [](const ::testing::TestParamInfo<ClampRow>& info) { return info.param.name; });

TEST_F(ControlsTest, RadioGroupKeepsItsSelectionWhenDisabled) {
    auto* group = Add<TRadioGroup>("group", {16, 72, 265, 37});
    group->SetItems({"36 FPS", "60 FPS"});
    group->SetItemIndex(1);
    // Disabling the group reaches its buttons but must leave the check and the index alone, so
    // that enabling it again brings back the same choice.
    group->SetEnabled(false);
    EXPECT_FALSE(group->Button(0)->IsEnabled());
    EXPECT_FALSE(group->Button(1)->IsEnabled());
    EXPECT_TRUE(group->Button(1)->Checked());
    EXPECT_EQ(group->ItemIndex(), 1);
    group->SetEnabled(true);
    EXPECT_TRUE(group->Button(1)->IsEnabled());
    EXPECT_EQ(group->ItemIndex(), 1);
}

TEST_F(ControlsTest, RadioGroupLaysOutItsButtonsInColumnsAndTakesClicks) {
    auto* group = Add<TRadioGroup>("group", {16, 72, 265, 37});
    group->SetColumns(2);
    group->SetItems({"36 FPS", "60 FPS"});
    EXPECT_EQ(group->Button(0)->BoundsRect(), (TRect{8, 14, 127, 19}));
    EXPECT_EQ(group->Button(1)->BoundsRect(), (TRect{135, 14, 127, 19}));
    EXPECT_EQ(group->Button(0)->Caption(), "36 FPS");
    EXPECT_EQ(group->Button(1)->Name(), "group_item1");
    Show();
    SimulateClick(*group->Button(1));
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_TRUE(group->Button(1)->Checked());
    EXPECT_FALSE(group->Button(0)->Checked());
    group->SetEnabled(false);
    SimulateClick(*group->Button(0));
    EXPECT_EQ(group->ItemIndex(), 1);
}

TEST_F(ControlsTest, ArrowsMoveTheCheckThroughTheGroup) {
    auto* group = Add<TRadioGroup>("group", {16, 72, 265, 37});
    group->SetColumns(2);
    group->SetItems({"36 FPS", "60 FPS"});
    group->SetItemIndex(0);
    Show();
    group->Button(0)->SetFocus();
    SimulateKey(*form_, TKey::Right);
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(form_->FocusedControl(), group->Button(1));
    SimulateKey(*form_, TKey::Right);
    EXPECT_EQ(group->ItemIndex(), 0);
    // Clicking an unchecked button checks it once: its taking the focus is no second click.
    int clicks = 0;
    group->Button(1)->OnClick = [&clicks](TObject*) { ++clicks; };
    SimulateClick(*group->Button(1));
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
}

// One arrow key pressed in a group of three: from is the item that is selected and focused
// beforehand.
struct ArrowRow {
    const char* name;
    int from;
    TKey key;
    int to;  // the checked and focused item afterwards
};
void PrintTo(const ArrowRow& row, std::ostream* out) {
    *out << row.name;
}

class ArrowTest : public ComponentsTest, public ::testing::WithParamInterface<ArrowRow> {};

// Three items, the middle one disabled: the arrows pass it by, round either end.
TEST_P(ArrowTest, MovesToTheNextEnabledButtonRoundTheEnd) {
    auto* group = Add<TRadioGroup>("group", {16, 72, 265, 57});
    group->SetItems({"24 FPS", "36 FPS", "60 FPS"});
    group->SetItemIndex(GetParam().from);
    group->Button(1)->SetEnabled(false);
    Show();
    group->Button(GetParam().from)->SetFocus();
    SimulateKey(*form_, GetParam().key);
    EXPECT_EQ(group->ItemIndex(), GetParam().to);
    EXPECT_EQ(form_->FocusedControl(), group->Button(GetParam().to));
    EXPECT_TRUE(group->Button(GetParam().to)->Checked());
}

// Down from 0 and Left from 2 meet the disabled item 1 and go one further, to 2 and 0. Right from
// 2 and Up from 0 leave the group at an end and come in at the other. Down goes the same way as
// Right, and Up the same way as Left.
INSTANTIATE_TEST_SUITE_P(Rows, ArrowTest,
                         ::testing::Values(ArrowRow{"DownPassesTheDisabled", 0, TKey::Down, 2},
                                           ArrowRow{"RightRoundTheEnd", 2, TKey::Right, 0},
                                           ArrowRow{"UpRoundTheStart", 0, TKey::Up, 2},
                                           ArrowRow{"LeftPassesTheDisabled", 2, TKey::Left, 0}),
                         [](const ::testing::TestParamInfo<ArrowRow>& info) {
                             return info.param.name;
                         });

TEST_F(ControlsTest, BitBtnClicksOnMouseEnterAndSpaceOnlyWhileEnabled) {
    auto* button = Add<TBitBtn>("button", {125, 4, 81, 25});
    button->SetCaption("OK");
    int clicks = 0;
    button->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, button);
        ++clicks;
    };
    Show();
    button->SetFocus();
    SimulateClick(*button);
    for (TKey key : {TKey::Return, TKey::Enter, TKey::Space}) SimulateKey(*form_, key);
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(form_->FocusedControl(), button);
    button->SetEnabled(false);
    EXPECT_EQ(form_->FocusedControl(), nullptr);  // a disabled control keeps no focus
    SimulateClick(*button);
    for (TKey key : {TKey::Return, TKey::Space}) SimulateKey(*form_, key);
    button->Click();
    EXPECT_EQ(clicks, 4);
}

TEST_F(ControlsTest, AHeldEnterPressesTheButtonOnce) {
    auto* edit = Add<TEdit>("edit", {16, 36, 241, 21});
    auto* button = Add<TBitBtn>("button", {125, 4, 81, 25});
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    Show();
    button->SetFocus();
    for (TKey key : {TKey::Return, TKey::Enter}) {
        SimulateKey(*form_, key);
        SimulateKey(*form_, key, true);
        SimulateKey(*form_, key, true);
    }
    EXPECT_EQ(clicks, 2);
    // Held in the edit, it presses nothing either, and the text stays.
    edit->SetText("C:\\GPL");
    edit->SetFocus();
    SimulateKey(*form_, TKey::Return, true);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(edit->Text(), "C:\\GPL");
    EXPECT_EQ(form_->FocusedControl(), edit);
}

// The keypad's Enter is Enter: anywhere no control takes it, it presses the default button.
TEST_F(ControlsTest, KeypadEnterPressesTheDefaultButtonAsEnterDoes) {
    auto* edit = Add<TEdit>("edit", {16, 36, 241, 21});
    auto* button = Add<TBitBtn>("button", {125, 4, 81, 25});
    button->SetDefault(true);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    Show();
    edit->SetFocus();
    SimulateKey(*form_, TKey::Enter);
    EXPECT_EQ(clicks, 1);
    SimulateKey(*form_, TKey::Return);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(form_->FocusedControl(), edit);
}

// The program gives the focus to a radio button that is not checked (on Windows the system
// reports that as a click): the check stays where it was, and no click is reported.
TEST_F(ControlsTest, AnUncheckedRadioButtonGivenTheFocusChecksNothing) {
    auto* group = Add<TRadioGroup>("group", {16, 72, 265, 37});
    group->SetItems({"36 FPS", "60 FPS"});
    group->SetItemIndex(1);
    int clicks = 0;
    group->Button(0)->OnClick = [&clicks](TObject*) { ++clicks; };
    Show();
    group->Button(0)->SetFocus();
    EXPECT_EQ(form_->FocusedControl(), group->Button(0));
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_TRUE(group->Button(1)->Checked());
    EXPECT_FALSE(group->Button(0)->Checked());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ControlsTest, TheFormActivatedAgainGivesTheFocusBackWhereItWas) {
    Add<TEdit>("edit", {16, 36, 241, 21});
    auto* button = Add<TBitBtn>("button", {125, 4, 81, 25});
    Show();
    button->SetFocus();
    // Another window takes the keyboard, then the form is activated again.
    TForm other(TFormDescription{{&description_, 1}, {}});
    other.Show();
    ASSERT_TRUE(vorsilan::HandleEventsUntil([&] { return other.Active(); }));
    EXPECT_FALSE(form_->Active());
    form_->Activate();
    ASSERT_TRUE(vorsilan::HandleEventsUntil([this] { return form_->Active(); }));
    EXPECT_EQ(form_->FocusedControl(), button);
}

TEST_F(ControlsTest, SpeedButtonClicksButNeverTakesTheFocus) {
    auto* edit = Add<TEdit>("edit", {16, 36, 241, 21});
    auto* button = Add<TSpeedButton>("speed", {256, 36, 25, 25});
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    Show();
    edit->SetFocus();
    SimulateClick(*button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form_->FocusedControl(), edit);
    button->SetEnabled(false);
    SimulateClick(*button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, FindNamesTheStoredControlsByClass) {
    EXPECT_THROW(Find<TEdit>(*form_, "missing"), std::logic_error);
    Add<TEdit>("edit", {16, 36, 241, 21});
    EXPECT_NE(Find<TEdit>(*form_, "edit"), nullptr);
    EXPECT_THROW(Find<TBitBtn>(*form_, "edit"), std::logic_error);
}

// A stored table of a form, a label and two edits of one name, whose places alone tell them
// apart: the label's control is the second edit, and the tab order runs from it to the first.
struct TwinTable {
    static TControlDescription Entry(TControlKind kind, TRect bounds) {
        TControlDescription entry;
        entry.Kind = kind;
        entry.Name = "twin";
        entry.Parent = 0;
        entry.Bounds = bounds;
        return entry;
    }
    TControlDescription rows[4] = {
        test::EmptyFormDescription("Test"), Entry(TControlKind::Label, {16, 20, 50, 13}),
        Entry(TControlKind::Edit, {16, 36, 241, 21}), Entry(TControlKind::Edit, {16, 64, 241, 21})};
    int order[2] = {3, 2};
    TFormDescription description{rows, order};
    TwinTable() { rows[1].FocusControl = 3; }
    TwinTable(const TwinTable&) = delete;  // the description spans this table's own rows
};

TEST_F(ControlsTest, TheTableNamesTheLabelsControlAndTheTabOrderByPlace) {
    TwinTable table;
    TForm form(table.description);
    auto* label = form.Bind(TControlSlot<TLabel>{&table.description, 1});
    auto* first = form.Bind(TControlSlot<TEdit>{&table.description, 2});
    auto* second = form.Bind(TControlSlot<TEdit>{&table.description, 3});
    EXPECT_NE(first, second);
    EXPECT_EQ(label->FocusControl(), second);
    form.Show();
    ASSERT_TRUE(vorsilan::HandleEventsUntil([&] { return form.Active(); }));
    EXPECT_EQ(form.TabStops(), (std::vector<TWinControl*>{second, first}));
    EXPECT_EQ(form.FocusedControl(), second);
    form.SelectNext(true);
    EXPECT_EQ(form.FocusedControl(), first);

    // A slot binds only in its own stored form, and only as the class of its place.
    const TFormDescription copy{table.rows, table.order};
    EXPECT_THROW(form.Bind(TControlSlot<TEdit>{&copy, 2}), std::logic_error);
    EXPECT_THROW(form.Bind(TControlSlot<TLabel>{&table.description, 2}), std::logic_error);
    EXPECT_THROW(form.Bind(TControlSlot<TEdit>{&table.description, 4}), std::logic_error);
}

// A table the generator would not write stops the form as it is built: no place is taken on
// trust.
TEST_F(ControlsTest, ATableWithAPlaceOfNoFittingControlIsRefused) {
    // Each spoil makes one change to a table that the test above builds a form from without error,
    // so the refusal is due to that change.
    struct Row {
        const char* what;
        std::function<void(TwinTable&)> spoil;
    };
    // Place 0 exists but is the form: good as a parent, refused as a label's control or a tab
    // stop. Place 1 is the label, which can hold no controls and cannot be a label's target. A
    // FocusControl of 3 is a valid place, yet it is refused on row 2, because that row is an edit.
    const Row rows[] = {
        {"a first row that is no form", [](TwinTable& t) { t.rows[0].Kind = TControlKind::Panel; }},
        {"a kind no table entry makes",
         [](TwinTable& t) { t.rows[3].Kind = TControlKind::GroupButton; }},
        {"a parent past the table", [](TwinTable& t) { t.rows[2].Parent = 4; }},
        {"a parent that is no container", [](TwinTable& t) { t.rows[2].Parent = 1; }},
        {"a label's control past the table", [](TwinTable& t) { t.rows[1].FocusControl = 4; }},
        {"the form as a label's control", [](TwinTable& t) { t.rows[1].FocusControl = 0; }},
        {"a label as a label's control", [](TwinTable& t) { t.rows[1].FocusControl = 1; }},
        {"a control for what is no label", [](TwinTable& t) { t.rows[2].FocusControl = 3; }},
        {"a tab stop past the table", [](TwinTable& t) { t.order[1] = 4; }},
        {"a tab stop before the table", [](TwinTable& t) { t.order[1] = -1; }},
        {"the form as a tab stop", [](TwinTable& t) { t.order[0] = 0; }},
    };
    for (const Row& row : rows) {
        // A new table for each row, so that the damage done by one case does not carry over into
        // the next.
        TwinTable table;
        row.spoil(table);
        EXPECT_THROW(TForm{table.description}, std::logic_error) << row.what;
    }
}

// One item laid out on its own. The numbers in a TRect are left, top, width and height.
struct LayoutRow {
    const char* name;
    LayoutItem item;
    TRect placed;  // in a 298 x 171 parent grown to 520 x 300
};
void PrintTo(const LayoutRow& row, std::ostream* out) {
    *out << row.name;
}

// The layout is worked out on plain rectangles, so these tests need no application or form and do
// not use ComponentsTest.
class LayoutTest : public ::testing::TestWithParam<LayoutRow> {};

TEST_P(LayoutTest, ArrangesByAlignAndAnchors) {
    // The parent's old size comes first, then its new one; anchors work on the difference between
    // the two.
    std::vector<TRect> placed = ArrangeBounds({GetParam().item}, 298, 171, 520, 300);
    EXPECT_EQ(placed.at(0), GetParam().placed);
}

// The parent grows by 520 - 298 = 222 across and 300 - 171 = 129 down. Right and bottom anchors
// add this to the position: 209 + 222 = 431 and 4 + 129 = 133. Left and right together add it to
// the width: 241 + 222 = 463. Docked items go by the new edges whatever their anchors say: the
// bottom strip lands at 300 - 33 = 267, the right one at 520 - 40 = 480.
INSTANTIATE_TEST_SUITE_P(
    Rows, LayoutTest,
    ::testing::Values(
        LayoutRow{
            "LeftTopStays", {TAlign::alNone, akLeft | akTop, {16, 20, 50, 13}}, {16, 20, 50, 13}},
        LayoutRow{"RightBottomMoves",
                  {TAlign::alNone, akRight | akBottom, {209, 4, 81, 25}},
                  {431, 133, 81, 25}},
        LayoutRow{"LeftAndRightStretch",
                  {TAlign::alNone, akLeft | akRight, {16, 36, 241, 21}},
                  {16, 36, 463, 21}},
        LayoutRow{
            "NoAnchorKeepsItsPlace", {TAlign::alNone, 0, {16, 36, 241, 21}}, {16, 36, 241, 21}},
        LayoutRow{
            "Bottom", {TAlign::alBottom, akLeft | akTop, {0, 138, 298, 33}}, {0, 267, 520, 33}},
        LayoutRow{"Top", {TAlign::alTop, akLeft | akTop, {0, 0, 298, 20}}, {0, 0, 520, 20}},
        LayoutRow{"Left", {TAlign::alLeft, akLeft | akTop, {0, 0, 40, 171}}, {0, 0, 40, 300}},
        LayoutRow{"Right", {TAlign::alRight, akLeft | akTop, {258, 0, 40, 171}}, {480, 0, 40, 300}},
        LayoutRow{
            "Client", {TAlign::alClient, akLeft | akTop, {0, 0, 298, 135}}, {0, 0, 520, 300}}),
    [](const ::testing::TestParamInfo<LayoutRow>& info) { return info.param.name; });

TEST(LayoutDockingTest, BottomDocksStackFromTheEdgeAndTheClientTakesTheRest) {
    // The client item is listed first on purpose: it must still get only what the docked strips
    // leave over, so the list order cannot be the order of placing.
    std::vector<LayoutItem> items{
        {TAlign::alClient, akLeft | akTop, {0, 0, 298, 135}},
        {TAlign::alBottom, akLeft | akTop, {0, 135, 298, 3}},
        {TAlign::alBottom, akLeft | akTop, {0, 138, 298, 33}},
    };
    std::vector<TRect> placed = ArrangeBounds(items, 298, 171, 520, 300);
    // The results keep the order of the input. The strip that was lowest takes the edge at 300 -
    // 33 = 267, the thin one sits on it at 267 - 3 = 264, and the client is left with a height of
    // 264.
    EXPECT_EQ(placed[0], (TRect{0, 0, 520, 264}));
    EXPECT_EQ(placed[1], (TRect{0, 264, 520, 3}));
    EXPECT_EQ(placed[2], (TRect{0, 267, 520, 33}));
}

TEST(FormPlacementTest, CentredOriginMatchesTheMiddlePixel) {
    TRect screen{0, 0, 1024, 768};
    // Half the screen less half the window: 512 - 153 = 359 across and 384 - 99 = 285 down.
    TPoint origin = CentredOrigin({0, 0, 306, 198}, screen.Centre());
    EXPECT_EQ(origin, (TPoint{359, 285}));
}

// The one reading of a caption's '&' marks, for Alt and for what is shown and read aloud.
TEST(MnemonicTest, ReadsTheMarkedLetterAndTheShownCaption) {
    // The letter is given in upper case whatever the caption has, and 0 means there is none. Marks
    // are read from left to right, so in "&&&Save" the first two make one plain '&' and the third
    // marks the S. In "a&b&c" the second mark is not used but is still removed from the shown
    // text.
    const struct {
        const char* caption;
        char letter;
        const char* shown;
    } rows[] = {
        {"D&rives:", 'R', "Drives:"},
        {"&Directories:", 'D', "Directories:"},
        {"GPL folder", 0, "GPL folder"},
        {"Tom && Jerry", 0, "Tom & Jerry"},    // "&&" marks nothing
        {"&&&Save", 'S', "&Save"},             // a plain '&', then the mark
        {"a&b&c", 'B', "abc"},                 // the first mark counts
        {"&1st", '1', "1st"},                  // a digit as it is
        {"end&", 0, "end&"},                   // a '&' with nothing after it is shown
        {"&\u00c9dition", 0, "\u00c9dition"},  // no Alt letter outside ASCII
    };
    for (const auto& row : rows) {
        // Compared as int so that a failure prints plain numbers, even for the 0 that stands for
        // no letter.
        EXPECT_EQ(int{MnemonicOf(row.caption)}, int{row.letter}) << row.caption;
        EXPECT_EQ(WithoutMnemonic(row.caption), row.shown) << row.caption;
    }
}

// Asking a widgetset for a state its kind's row has not is the caller's error, never a quiet
// default: every read and write of a state raises on a control of another kind.
TEST_F(ControlsTest, AStateOfAnotherKindRaises) {
    auto* edit = Add<TEdit>("edit", {16, 36, 241, 21});
    auto* button = Add<TBitBtn>("button", {125, 4, 81, 25});
    auto* label = Add<TLabel>("label", {16, 8, 60, 13});
    auto* group = Add<TRadioGroup>("group", {16, 72, 265, 37});
    group->SetItems({"36 FPS", "60 FPS"});
    TGroupButton* radio = group->Button(0);
    const struct {
        const char* name;
        std::function<void()> ask;
    } rows[] = {
        {"a button's text", [&] { (void)widgetset::EditText(button->Handle()); }},
        {"a radio button's text set", [&] { widgetset::SetEditText(radio->Handle(), "x"); }},
        {"an edit's check", [&] { (void)widgetset::IsChecked(edit->Handle()); }},
        {"a group's check set", [&] { widgetset::SetChecked(group->Handle(), true); }},
        {"a label's selected item", [&] { (void)widgetset::ItemIndex(label->Handle()); }},
        {"a radio button's selected item set",
         [&] { widgetset::SetItemIndex(radio->Handle(), 0); }},
    };
    for (const auto& row : rows) EXPECT_THROW(row.ask(), std::logic_error) << row.name;
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_EQ(edit->Text(), "");
}

// Another program or a reader checks a radio button of a group: the group's item index follows,
// and the button's click handler runs once, exactly as for the user's click. Checked from
// outside again, which changes nothing, it runs no more.
TEST_F(ControlsTest, AButtonCheckedFromOutsideRunsItsClickHandlerOnce) {
    const struct {
        const char* name;
        std::function<void(TGroupButton*)> check;
    } rows[] = {
        {"the user's click", [](TGroupButton* button) { SimulateClick(*button); }},
        {"from outside", [](TGroupButton* button) { test::CheckFromOutside(*button); }},
    };
    for (const auto& row : rows) {
        auto* group = Add<TRadioGroup>(std::string("group") + row.name, {16, 72, 265, 37});
        group->SetItems({"36 FPS", "60 FPS"});
        group->SetItemIndex(0);
        int clicks = 0;
        group->Button(1)->OnClick = [&](TObject* sender) {
            EXPECT_EQ(sender, group->Button(1));
            ++clicks;
        };
        Show();
        row.check(group->Button(1));
        EXPECT_EQ(clicks, 1) << row.name;
        test::CheckFromOutside(*group->Button(1));
        EXPECT_EQ(clicks, 1) << row.name;
        EXPECT_EQ(group->ItemIndex(), 1) << row.name;
        EXPECT_TRUE(group->Button(1)->Checked()) << row.name;
        EXPECT_FALSE(group->Button(0)->Checked()) << row.name;
        group->SetVisible(false);
    }
}

}  // namespace
}  // namespace vorsilan::tests
