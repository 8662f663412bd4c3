// The application object and the central error handler, on whichever widgetset the test is
// built with.
#include "ComponentsTest.h"
#include "platform/Exception.h"
#include "ui/Edit.h"

namespace vorsilan::tests {
namespace {

using Texts = std::vector<std::string>;
using ApplicationTest = ComponentsTest;

TEST_F(ApplicationTest, TitleIsTheExecutableName) {
    EXPECT_EQ(application_->Title(), "vorsilan_ui_tests");
    EXPECT_EQ(Application, application_.get());
    EXPECT_EQ(application_->MainForm(), form_);
}

struct FullStopRow {
    const char* name;
    std::string message;
    std::string shown;
};
void PrintTo(const FullStopRow& row, std::ostream* out) {
    *out << row.name;
}

class FullStopTest : public ComponentsTest, public ::testing::WithParamInterface<FullStopRow> {};

TEST_P(FullStopTest, GuardShowsErrorsByTheFullStopRule) {
    bool after = false;
    application_->Guard([&] {
        throw ERegistryException(GetParam().message);
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_EQ(caption_, "vorsilan_ui_tests");
    EXPECT_EQ(errors_, Texts{GetParam().shown});
    application_->Guard([] {});
    EXPECT_EQ(errors_.size(), 1u);  // nothing raised, nothing shown
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FullStopTest,
    ::testing::Values(FullStopRow{"EndsInALetter", "Unable to write to c:\\Core.ini",
                                  "Unable to write to c:\\Core.ini."},
                      FullStopRow{"EndsInAnApostrophe", "Failed to set data for 'Path'",
                                  "Failed to set data for 'Path'"},
                      FullStopRow{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<FullStopRow>& info) { return info.param.name; });

TEST_F(ApplicationTest, TheFormIsDisabledWhileTheBoxIsUpAndGetsItsFocusBack) {
    auto* edit = form_->Adopt(std::make_unique<TEdit>(form_, "edit"));
    edit->SetDesignBounds({16, 36, 241, 21});
    Show();
    edit->SetFocus();
    application_->Guard([] { throw Exception("Unable to write to x"); });
    EXPECT_EQ(errors_, Texts{"Unable to write to x."});
    EXPECT_FALSE(formEnabledDuringBox_);
    EXPECT_TRUE(form_->Enabled());
    EXPECT_TRUE(form_->IsShowing());
    EXPECT_EQ(form_->FocusedControl(), edit);
}

TEST_F(ApplicationTest, RunShowsTheMainFormAndEndsWithZero) {
    bool wasShowing = false, shownFirst = false;
    form_->OnShow = [&](TObject*) { shownFirst = !form_->IsShowing(); };
    application_->QueueCall([&] {
        wasShowing = form_->IsShowing();
        form_->Close();
    });
    EXPECT_EQ(application_->Run(), 0);
    EXPECT_TRUE(shownFirst);  // the show handler runs before the window is visible
    EXPECT_TRUE(wasShowing);
    EXPECT_FALSE(form_->IsShowing());
}

TEST_F(ApplicationTest, AnErrorInTheShowHandlerIsShownAndTheFormShowsAnyway) {
    form_->OnShow = [](TObject*) { throw EConvertError("'one' is not a valid integer value"); };
    Show();
    EXPECT_EQ(errors_, Texts{"'one' is not a valid integer value."});
    EXPECT_TRUE(form_->IsShowing());
}

}  // namespace
}  // namespace vorsilan::tests
