#include "Application.h"

#include <QApplication>
#include <QPointer>

#include "Form.h"
#include "platform/Exception.h"
#include "platform/Messages.h"

namespace vorsilan {

TApplication* Application = nullptr;

TApplication::TApplication()
    : title_(QString::fromStdString(ApplicationTitle(RunningExecutablePath()))) {
    Application = this;
    presenter_ = [this](const QString& caption, const QString& text) {
        ShowErrorBox(mainForm_, caption, text);
    };
}

TApplication::~TApplication() {
    delete mainForm_;
    if (Application == this) Application = nullptr;
}

void TApplication::CreateForm(TForm* form) {
    if (mainForm_ == nullptr) {
        mainForm_ = form;
    } else {
        form->setParent(mainForm_, form->windowFlags());  // owned, and freed, with the main form
    }
}

int TApplication::Run() {
    if (mainForm_ == nullptr) return 0;
    mainForm_->setAttribute(Qt::WA_QuitOnClose, true);
    QApplication::setQuitOnLastWindowClosed(true);
    mainForm_->ShowForm();
    QApplication::exec();
    return 0;  // closing the main dialog is the only way out, and it is not a failure
}

void TApplication::SetErrorPresenter(ErrorPresenter presenter) {
    presenter_ = std::move(presenter);
}

void TApplication::ShowException(const QString& message) {
    QString text = QString::fromStdString(ErrorBoxText(message.toStdString()));
    // The form is disabled while the box is up, and enabled again afterwards with the focus
    // back where it was (disabling takes it away).
    QPointer<QWidget> focus = mainForm_ ? mainForm_->focusWidget() : nullptr;
    if (mainForm_) mainForm_->setEnabled(false);
    presenter_(title_, text);
    if (mainForm_) {
        mainForm_->setEnabled(true);
        if (focus && focus->isEnabled()) focus->setFocus(Qt::OtherFocusReason);
        if (mainForm_->isVisible()) mainForm_->activateWindow();  // back from the box
    }
}

void TApplication::Guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& error) {
        ShowException(QString::fromStdString(error.Message()));
    } catch (const std::exception& error) {
        ShowException(QString::fromLocal8Bit(error.what()));
    }
}

}  // namespace vorsilan
