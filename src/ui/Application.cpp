#include "Application.h"

#include <stdexcept>

#include "Form.h"
#include "Messages.h"
#include "Widgetset.h"
#include "platform/Exception.h"
#include "platform/ExecutablePath.h"

namespace vorsilan {

TApplication* Application = nullptr;

// The control's side of the central error handler, which is the application's.
void TControl::Dispatch(const std::function<void()>& handler) {
    // A window reports only while the application that brought its widgetset up lives.
    if (!Application) throw std::logic_error("An event of the user's with no application");
    Application->Guard(handler);
}

TApplication::TApplication() : title_(ApplicationTitle(RunningExecutablePath())) {
    widgetset::Initialize();
    Application = this;
    presenter_ = [this](const std::string& caption, const std::string& text) {
        widgetset::ShowErrorBox(ActiveForm(), caption, text);
    };
}

TApplication::~TApplication() {
    // The last created first; the main form goes last.
    while (!forms_.empty()) forms_.pop_back();
    mainForm_ = nullptr;
    if (Application == this) Application = nullptr;
    widgetset::Finalize();
}

void TApplication::CreateForm(TForm* form) {
    forms_.emplace_back(form);
    if (mainForm_ == nullptr) mainForm_ = form;
}

int TApplication::Run() {
    if (mainForm_ == nullptr) return 0;
    mainForm_->Show();
    if (mainForm_->Visible()) widgetset::RunLoop();
    return 0;  // closing the main dialog is the only way out, and it is not a failure
}

void TApplication::Terminate() {
    widgetset::Terminate();
}

void TApplication::SetErrorPresenter(ErrorPresenter presenter) {
    presenter_ = std::move(presenter);
}

void TApplication::ShowException(const std::string& message) {
    std::string text = ErrorBoxText(message);
    // Disabling the form takes its focus away; it comes back where it was afterwards. Over a
    // modal form the main form stays disabled: the modal form holds it off.
    TForm* form = ActiveForm();
    TWinControl* focus = form ? form->FocusedControl() : nullptr;
    if (form) form->SetEnabled(false);
    presenter_(title_, text);
    if (form) {
        form->SetEnabled(true);
        if (focus && focus->IsEnabled()) focus->SetFocus();
        form->Activate();  // back from the box
    }
}

void TApplication::Guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& error) {
        ShowException(error.Message());
    } catch (const std::exception& error) {
        ShowException(error.what());
    }
}

TRect TApplication::WorkArea() const {
    return widgetset::PrimaryWorkArea();
}

}  // namespace vorsilan
