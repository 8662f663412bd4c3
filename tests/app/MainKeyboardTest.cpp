// The keyboard in the dialog: the tab order and the first focus, the focus given back, and what
// Escape, Enter and Space do.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainFixture.h"
#include "platform/Exception.h"
#include "support/ui/TestHooks.h"

namespace dialog_test {
namespace {

struct FocusRow {
    const char* name;
    int type;
    bool withCoreIni;
    std::vector<std::string> unavailable;  // the stops of the stored tab order that Tab passes over
};
void PrintTo(const FocusRow& row, std::ostream* out) {
    *out << row.name;
}

class MainFocusTest : public MainTest, public ::testing::WithParamInterface<FocusRow> {};

TEST_P(MainFocusTest, TabOrderAndFirstFocus) {
    const FocusRow& row = GetParam();
    if (!row.withCoreIni) fs::remove(CoreIni());
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"" + std::to_string(row.type) + "\"\n");
    // The stored tab order without the unavailable stops, the group standing for its checked
    // button; the first has the focus after the show.
    std::vector<std::string> order;
    for (int index : TdlgMainForm.TabOrder) {
        const std::string name(TdlgMainForm.Controls[index].Name);
        if (std::ranges::find(row.unavailable, name) != row.unavailable.end()) continue;
        order.push_back(name == form_->rgTipus->Name() ? form_->rgTipus->Button(row.type)->Name()
                                                       : name);
    }
    ASSERT_FALSE(order.empty());
    Show();
    ASSERT_TRUE(vorsilan::HandleEventsUntil([this] { return Focused() != nullptr; }));
    EXPECT_EQ(NameOf(Focused()), order.front());
    if (order.front() == form_->edKonyvtar->Name()) {
        EXPECT_EQ(form_->edKonyvtar->SelText(), Host());
    }
    std::vector<std::string> forward{order.front()}, backward{order.front()};
    for (std::size_t i = 0; i < order.size(); ++i) {
        SimulateKey(*form_, TKey::Tab);
        forward.push_back(NameOf(Focused()));
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        SimulateKey(*form_, TKey::BackTab);
        backward.push_back(NameOf(Focused()));
    }
    std::vector<std::string> expectedForward = order;
    expectedForward.push_back(order.front());
    EXPECT_EQ(forward, expectedForward);
    std::vector<std::string> expectedBackward{order.front()};
    expectedBackward.insert(expectedBackward.end(), order.rbegin(), order.rend());
    EXPECT_EQ(backward, expectedBackward);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MainFocusTest,
    ::testing::Values(FocusRow{"SelectionGroupEnabled", 1, true, {}},
                      FocusRow{"NoSelection", -1, true, {"rgTipus"}},
                      FocusRow{"GroupAndOkDisabled", 0, false, {"rgTipus", "btnOk"}}),
    [](const ::testing::TestParamInfo<FocusRow>& info) { return info.param.name; });

// Only the first activation and a Tab into the edit select its text: the focus given back after
// another window had the keyboard, after the error box or after a modal form leaves the caret
// and the selection as they were.
TEST_F(MainTest, TheFocusGivenBackKeepsTheCaretAndTheSelection) {
    fs::remove(CoreIni());  // the group disabled: the edit takes the first focus
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"0\"\n");
    Show();
    ASSERT_TRUE(vorsilan::HandleEventsUntil([this] { return Focused() != nullptr; }));
    ASSERT_EQ(Focused(), form_->edKonyvtar);
    EXPECT_EQ(form_->edKonyvtar->SelText(), Host());
    SimulateKey(*form_, TKey::End);
    ASSERT_EQ(form_->edKonyvtar->SelText(), "");

    vorsilan::TForm other(TdlgMainForm);
    other.Show();
    ASSERT_TRUE(vorsilan::HandleEventsUntil([&] { return other.Active(); }));
    form_->Activate();
    ASSERT_TRUE(vorsilan::HandleEventsUntil([this] { return form_->Active(); }));
    EXPECT_EQ(Focused(), form_->edKonyvtar);
    EXPECT_EQ(form_->edKonyvtar->SelText(), "") << "after another window had the keyboard";

    application_->Guard([] { throw vorsilan::Exception("Unable to write to x"); });
    EXPECT_EQ(errors_, Errors{"Unable to write to x."});
    EXPECT_EQ(Focused(), form_->edKonyvtar);
    EXPECT_EQ(form_->edKonyvtar->SelText(), "") << "after the error box";

    // A selection stays as well: through the error box, and through a modal form over the dialog.
    form_->edKonyvtar->SelectAll();
    application_->Guard([] { throw vorsilan::Exception("Unable to write to x"); });
    EXPECT_EQ(form_->edKonyvtar->SelText(), Host()) << "after the error box";
    vorsilan::CallFromTheLoop([&] { other.Close(); });
    EXPECT_EQ(other.ShowModal(), vorsilan::mrCancel);
    ASSERT_TRUE(vorsilan::HandleEventsUntil([this] { return form_->Active(); }));
    EXPECT_EQ(Focused(), form_->edKonyvtar);
    EXPECT_EQ(form_->edKonyvtar->SelText(), Host()) << "after a modal form";

    SimulateKey(*form_, TKey::End);
    SimulateKey(*form_, TKey::Tab);
    EXPECT_EQ(Focused(), form_->btnCancel);
    SimulateKey(*form_, TKey::BackTab);
    EXPECT_EQ(form_->edKonyvtar->SelText(), Host()) << "a Tab into the edit selects its text";
}

TEST_F(MainTest, DisablingTheFocusedOkLeavesNoFocus) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    form_->btnOk->SetFocus();
    EXPECT_EQ(Focused(), form_->btnOk);
    form_->edKonyvtar->SetText(Host() + "x");  // as if the user had typed it elsewhere
    EXPECT_FALSE(form_->btnOk->IsEnabled());
    EXPECT_EQ(Focused(), nullptr);
    SimulateKey(*form_, TKey::Tab);
    EXPECT_EQ(Focused(), form_->edKonyvtar);  // the first stop, the group being disabled
}

TEST_F(MainTest, EscapeNeverClosesAndEnterOnlyClicksAFocusedButton) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    std::string stored = store_.Text(), ini = ReadAll(CoreIni());
    for (TWinControl* target : {static_cast<TWinControl*>(form_->rgTipus->Button(1)),
                                static_cast<TWinControl*>(form_->edKonyvtar)}) {
        SCOPED_TRACE(target->Name());
        target->SetFocus();
        EXPECT_EQ(Focused(), target);
        for (TKey key : {TKey::Escape, TKey::Return, TKey::Enter}) SimulateKey(*form_, key);
        EXPECT_TRUE(form_->IsShowing());
    }
    form_->ClearFocus();
    SimulateKey(*form_, TKey::Escape);  // at the window itself
    EXPECT_TRUE(form_->IsShowing());
    EXPECT_EQ(store_.Text(), stored);
    EXPECT_EQ(ReadAll(CoreIni()), ini);
    form_->btnCancel->SetFocus();
    SimulateKey(*form_, TKey::Return);
    EXPECT_FALSE(form_->IsShowing());
    EXPECT_EQ(ReadAll(CoreIni()), ini);
}

TEST_F(MainTest, SpaceClicksTheFocusedButton) {
    StoreChoices(StoreLine("Path", Host()) + "\"Type\"=\"1\"\n");
    Show();
    form_->btnCancel->SetFocus();
    SimulateKey(*form_, TKey::Space);
    EXPECT_FALSE(form_->IsShowing());
}

}  // namespace
}  // namespace dialog_test
