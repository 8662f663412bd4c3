#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Control.h"

namespace vorsilan {

class TForm;

// The application object: brings up the widgetset, owns the forms, runs the message loop, and
// is the one place where an error raised by a handler is caught and shown.
class TApplication {
public:
    TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    ~TApplication();

    // The running executable's file name without folder, cut at its first ".", the rest lowered.
    const std::string& Title() const { return title_; }

    // Takes ownership of form; the first form created becomes the main form.
    void CreateForm(TForm* form);
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form (running its show handler first) and runs the loop until the main
    // form closes. Returns the process exit code, always 0.
    int Run();
    // Ends the loop that Run runs.
    void Terminate();

    // What the error box shows: a caption and a text. The default presenter is the widgetset's
    // modal box with a stop icon and one OK button; tests put in one that only records.
    using ErrorPresenter = std::function<void(const std::string& caption, const std::string& text)>;
    void SetErrorPresenter(ErrorPresenter presenter);

    // The central error handler: shows message in the error box, with the full-stop rule and
    // the title as caption. The main form is disabled while the box is up, and enabled again
    // afterwards with its focus back where it was.
    void ShowException(const std::string& message);

    // The modal form on top (the directory chooser), or null: while there is one, the error box
    // is over it and disables it, not the main form. TForm::ShowModal puts a form on while it
    // runs and takes it off at the end; the forms below take no input meanwhile.
    TForm* ModalForm() const { return modalForms_.empty() ? nullptr : modalForms_.back(); }
    void BeginModal(TForm* form) { modalForms_.push_back(form); }
    void EndModal(TForm* form) { std::erase(modalForms_, form); }
    // The form a new modal form goes over: the modal form on top, else the main form.
    TForm* ActiveForm() const { return ModalForm() ? ModalForm() : mainForm_; }

    // Runs handler; an error it raises ends it and goes to the central error handler.
    void Guard(const std::function<void()>& handler);

    // The primary screen's work area (without task bars), where forms are centred.
    TRect WorkArea() const;

private:
    std::string title_;
    TForm* mainForm_ = nullptr;
    std::vector<TForm*> modalForms_;
    std::vector<std::unique_ptr<TForm>> forms_;
    ErrorPresenter presenter_;
};

// The one application object of the process, or null before it exists.
extern TApplication* Application;

}  // namespace vorsilan
