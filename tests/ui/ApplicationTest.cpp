// The application object and the central error handler, on whichever widgetset the test is
// built with.
#include <functional>
#include <stdexcept>
#include <utility>

#include "ComponentsTest.h"
#include "platform/Exception.h"
#include "support/ui/TestHooks.h"
#include "ui/BitBtn.h"
#include "ui/Edit.h"

namespace vorsilan::tests {
namespace {

using Texts = std::vector<std::string>;
using ApplicationTest = ComponentsTest;

// SetUp has already created the application and given it form_, so the global Application and the
// main form can be compared at once. The title is matched against a literal, so renaming the test
// program breaks this test.
TEST_F(ApplicationTest, TitleIsTheExecutableName) {
    EXPECT_EQ(application_->Title(), "vorsilan_ui_tests");
    EXPECT_EQ(Application, application_.get());
    EXPECT_EQ(application_->MainForm(), form_);
}

// An event reported while no application exists is the program's error: it raises rather than
// bringing up an application of its own, whose error box nobody asked for, and runs nothing.
TEST_F(ApplicationTest, AnEventWithNoApplicationIsALogicError) {
    auto* button = Add<TBitBtn>("button", {125, 4, 81, 25});
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    TApplication* running = std::exchange(Application, nullptr);
    EXPECT_THROW(button->WidgetClicked(), std::logic_error);
    Application = running;
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Application, application_.get());
    button->WidgetClicked();
    EXPECT_EQ(clicks, 1);
}

// One error text: message is what the exception carries, shown is what the presenter must receive.
// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct FullStopRow {
    const char* name;
    std::string message;
    std::string shown;
};
// Googletest finds this overload by the row's type and prints the name in its output instead of
// the struct's bytes.
void PrintTo(const FullStopRow& row, std::ostream* out) {
    *out << row.name;
}

class FullStopTest : public ComponentsTest, public ::testing::WithParamInterface<FullStopRow> {};

TEST_P(FullStopTest, GuardShowsErrorsByTheFullStopRule) {
    bool after = false;
    // The exception must not leave Guard. The presenter has stored the caption and text by the
    // time Guard returns, so they can be checked straight afterwards.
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

// A letter at the end gains a full stop and an apostrophe stays the end. An empty message gains
// nothing but is still shown: the expected list then holds one empty string, not none.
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
    // The presenter runs inside Guard and samples the form's state there; the checks after it look
    // at the state Guard leaves behind.
    application_->Guard([] { throw Exception("Unable to write to x"); });
    EXPECT_EQ(errors_, Texts{"Unable to write to x."});
    // The flag starts as true, so false proves that the presenter ran and found the form disabled.
    EXPECT_FALSE(formEnabledDuringBox_);
    EXPECT_TRUE(form_->Enabled());
    EXPECT_TRUE(form_->IsShowing());
    EXPECT_EQ(form_->FocusedControl(), edit);
}

TEST_F(ApplicationTest, RunShowsTheMainFormAndEndsWithZero) {
    bool wasShowing = false, shownFirst = false;
    form_->OnShow = [&](TObject*) { shownFirst = !form_->IsShowing(); };
    vorsilan::CallFromTheLoop([&] {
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

// A form shown modally runs until a modal result is set: by the button clicked as its stored form
// gives it, by Enter and Escape through the default and the cancel button, by the close box as
// Cancel, or by the program. While it runs it is the application's modal form.
TEST_F(ApplicationTest, ShowModalEndsWithTheModalResultOfTheButtonPressed) {
    Show();
    TForm dialog(TFormDescription{{&description_, 1}, {}});
    auto button = [&dialog](const char* name, int left, int result) {
        auto* made = dialog.Adopt(std::make_unique<TBitBtn>(&dialog, name));
        made->SetDesignBounds({left, 4, 75, 25});
        made->SetModalResult(result);
        return made;
    };
    TBitBtn* ok = button("ok", 8, mrOk);
    TBitBtn* cancel = button("cancel", 88, mrCancel);
    TBitBtn* apply = button("apply", 168, mrNone);
    ok->SetDefault(true);
    cancel->SetCancel(true);
    int applied = 0;
    apply->OnClick = [&](TObject*) { ++applied; };
    const struct {
        const char* name;
        int result;
        std::function<void()> act;
    } rows[] = {
        {"OK", mrOk, [&] { SimulateClick(*ok); }},
        {"Cancel", mrCancel, [&] { SimulateClick(*cancel); }},
        {"Enter", mrOk,
         [&] {
             dialog.ClearFocus();
             SimulateKey(dialog, TKey::Return);
         }},
        {"Escape", mrCancel,
         [&] {
             apply->SetFocus();
             SimulateKey(dialog, TKey::Escape);
         }},
        {"close box", mrCancel, [&] { SimulateCloseBox(dialog); }},
        {"a button without one, then the program", 7,
         [&] {
             SimulateClick(*apply);
             apply->SetFocus();
             SimulateKey(dialog, TKey::Return);  // the focused button, not the default one
             EXPECT_EQ(applied, 2);
             EXPECT_TRUE(dialog.IsShowing());
             dialog.SetModalResult(7);
         }},
    };
    for (const auto& row : rows) {
        TForm* during = nullptr;
        vorsilan::CallFromTheLoop([&] {
            during = application_->ModalForm();
            row.act();
        });
        EXPECT_EQ(dialog.ShowModal(), row.result) << row.name;
        EXPECT_EQ(during, &dialog) << row.name;
        EXPECT_EQ(application_->ModalForm(), nullptr) << row.name;
        EXPECT_FALSE(dialog.IsShowing()) << row.name;
        EXPECT_TRUE(form_->IsShowing()) << row.name;
    }
    EXPECT_EQ(errors_, Texts{});
}

}  // namespace
}  // namespace vorsilan::tests
