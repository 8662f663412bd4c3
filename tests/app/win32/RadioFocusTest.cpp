// A radio button of the dialog that takes the focus while unchecked, on Windows: the system's
// button reports that focus as a click (BN_CLICKED, sent from its WM_SETFOCUS), which checks
// nothing here, so that OK still writes what the screen shows. Wine's button sends no such
// click, so the button's own procedure is wrapped in one that sends it as Windows does.
#include <windows.h>
// After windows.h, which it needs.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Main.h"
#include "app/TestStore.h"
#include "platform/Exception.h"
#include "support/TempFolder.h"
#include "support/ui/TestHooks.h"
#include "ui/Application.h"
#include "ui/win32/WidgetHandle_win32.h"

namespace fs = std::filesystem;

namespace {

// The button's own procedure, which the wrapper hands every message on to.
WNDPROC systemButton = nullptr;

// As Windows' button does: a radio button given the focus while unchecked sends its parent a
// click, from inside its WM_SETFOCUS.
LRESULT CALLBACK ButtonAsOnWindows(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = CallWindowProcW(systemButton, window, message, wParam, lParam);
    if (message == WM_SETFOCUS && SendMessageW(window, BM_GETCHECK, 0, 0) != BST_CHECKED)
        SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED),
                     reinterpret_cast<LPARAM>(window));
    return result;
}

// A reader's accSelect with SELFLAG_TAKEFOCUS on the window.
bool ReaderTakesFocus(HWND window) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        !object)
        return false;
    VARIANT self;
    VariantInit(&self);
    V_VT(&self) = VT_I4;
    V_I4(&self) = CHILDID_SELF;
    HRESULT result = object->accSelect(SELFLAG_TAKEFOCUS, self);
    object->Release();
    return SUCCEEDED(result);
}

struct FocusRow {
    const char* name;
    // Gives "36 FPS" the focus.
    std::function<void(vorsilan::TGroupButton* button)> focus;
};
void PrintTo(const FocusRow& row, std::ostream* out) {
    *out << row.name;
}

class RadioFocusTest : public ::testing::TestWithParam<FocusRow> {
protected:
    void SetUp() override {
        fs::create_directories(Host());
        vorsilan::test::WriteBytes(Host() + "/Core.ini", "[COMMUNICATIONS]\r\n");
        store_.Write("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n\"Path\"=\"" +
                     Escaped(Host()) + "\"\n\"Type\"=\"1\"\n");
        application_ = std::make_unique<TApplication>();
        application_->SetErrorPresenter(
            [this](const std::string&, const std::string& text) { errors_.push_back(text); });
        form_ = new TdlgMain;
        dlgMain = form_;
        application_->CreateForm(form_);
    }
    void TearDown() override { application_.reset(); }

    using TApplication = vorsilan::TApplication;
    std::string Host() const { return dir_ / "host"; }
    static std::string Escaped(const std::string& text) {
        std::string escaped;
        for (char c : text) {
            if (c == '\\' || c == '"') escaped += '\\';
            escaped += c;
        }
        return escaped;
    }

    vorsilan::test::TempFolder dir_;
    vorsilan::test::TestStore store_{dir_.Path()};
    std::unique_ptr<TApplication> application_;
    TdlgMain* form_ = nullptr;
    std::vector<std::string> errors_;
};

TEST_P(RadioFocusTest, AnUncheckedRadioButtonTakingTheFocusChecksNothing) {
    form_->Show();
    ASSERT_TRUE(vorsilan::HandleEventsUntil([this] { return form_->Active(); }));
    ASSERT_EQ(form_->rgTipus->ItemIndex(), 1);
    vorsilan::TGroupButton* fps36 = form_->rgTipus->Button(0);
    int clicks = 0;
    fps36->OnClick = [&clicks](vorsilan::TObject*) { ++clicks; };
    vorsilan::WidgetHandle* handle = fps36->Handle();
    ASSERT_NE(handle->Window, nullptr);
    systemButton = handle->BaseProc;
    handle->BaseProc = ButtonAsOnWindows;

    GetParam().focus(fps36);
    vorsilan::HandlePendingEvents();
    EXPECT_EQ(GetFocus(), handle->Window);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(form_->rgTipus->ItemIndex(), 1);
    EXPECT_FALSE(fps36->Checked());
    EXPECT_TRUE(form_->rgTipus->Button(1)->Checked());

    form_->btnOk->Click();
    EXPECT_EQ(errors_, std::vector<std::string>{});
    EXPECT_EQ(vorsilan::test::ReadBytes(Host() + "/Core.ini"),
              "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=5\r\nnet_mdm_server_send_every=5\r\n");
    EXPECT_EQ(store_.Text(),
              store_.Expected("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n\"Path\"=\"" +
                              Escaped(Host()) + "\"\n\"Type\"=\"1\"\n"));
    handle->BaseProc = systemButton;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RadioFocusTest,
    ::testing::Values(FocusRow{"AReadersTakeFocus",
                               [](vorsilan::TGroupButton* button) {
                                   EXPECT_TRUE(ReaderTakesFocus(button->Handle()->Window));
                               }},
                      FocusRow{"TheProgramsFocus",
                               [](vorsilan::TGroupButton* button) { button->SetFocus(); }}),
    [](const ::testing::TestParamInfo<FocusRow>& info) { return info.param.name; });

}  // namespace
