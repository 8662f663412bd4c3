#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace vorsilan {

class TForm;

// The application object: owns the main form, runs the message loop, and is the one place where
// an error raised by a handler is caught and shown. Needs a QApplication to exist.
class TApplication {
public:
    TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    ~TApplication();

    // The running executable's file name without folder, cut at its first ".", the rest lowered.
    const QString& Title() const { return title_; }

    // Takes ownership of form; the first form created becomes the main form.
    void CreateForm(TForm* form);
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form (running its show handler first) and runs the loop until it closes.
    // Returns the process exit code, always 0.
    int Run();

    // What the error box shows: a caption and a text. The default presenter opens a modal box
    // with a stop icon and one OK button; tests put in one that only records. The main form is
    // disabled while the presenter runs.
    using ErrorPresenter = std::function<void(const QString& caption, const QString& text)>;
    void SetErrorPresenter(ErrorPresenter presenter);

    // The central error handler: shows message in the error box, with the full stop rule.
    void ShowException(const QString& message);

    // Runs handler; an error it raises ends it and goes to the central error handler.
    void Guard(const std::function<void()>& handler);

private:
    QString title_;
    TForm* mainForm_ = nullptr;
    ErrorPresenter presenter_;
};

// The one application object of the process, or null before it exists.
extern TApplication* Application;

// The default presenter: a modal box, stop icon, one OK button, centred over owner when that is
// shown and on the screen otherwise.
void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text);

}  // namespace vorsilan
