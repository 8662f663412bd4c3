#pragma once

#include <QList>
#include <QWidget>
#include <functional>

namespace vorsilan {

// A top-level window in the manner of the program's original toolkit: its children keep their
// designed positions, follow their "align" and "anchors" properties on resize, and the keyboard
// order is the form's own. It is shown once, by ShowForm.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

    // Runs the show handler (errors go to the central error handler), centres the window on the
    // primary screen and makes it visible. Does nothing after the first time.
    void ShowForm();

    // Binds handler to sender's signal; an error raised by the handler goes to the central
    // error handler, never back into the toolkit.
    template <typename Sender, typename Signal, typename Form>
    void Bind(Sender* sender, Signal signal, void (Form::*handler)(QObject*)) {
        Form* form = static_cast<Form*>(this);
        connect(sender, signal, this,
                [form, sender, handler] { RunHandler([&] { (form->*handler)(sender); }); });
    }
    // Runs a handler under the central error handler.
    static void RunHandler(const std::function<void()>& handler);

protected:
    // The show handler; runs before the window is centred and visible.
    virtual void FormShow(QObject* /*Sender*/) {}
    // The keyboard order: the controls that take the focus by Tab, in order, as things stand now.
    virtual QList<QWidget*> TabStops() const;
    // The control that takes the focus when the window is first activated, or null.
    virtual QWidget* FirstFocus() const;
    // Records the designed geometry as the reference for "align" and "anchors". Call once after
    // the children have been created.
    void CaptureDesign();

    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool shown_ = false;
    bool activated_ = false;
};

}  // namespace vorsilan
