#include "Form.h"

#include <QEvent>
#include <QLineEdit>

#include "Application.h"
#include "ControlLayout.h"

namespace vorsilan {

TForm::TForm(QWidget* parent) : QWidget(parent) {}

void TForm::ShowForm() {
    if (shown_) return;
    shown_ = true;
    RunHandler([this] { FormShow(this); });
    // The window manager places the frame around this position; once it has framed the window,
    // the first activation centres the frame itself.
    CentreOnPrimaryScreen(this);
    show();
}

void TForm::RunHandler(const std::function<void()>& handler) {
    if (Application) {
        Application->Guard(handler);
        return;
    }
    TApplication fallback;  // only a form without an application gets here
    fallback.Guard(handler);
}

QList<QWidget*> TForm::TabStops() const {
    QList<QWidget*> stops;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this))
            stops.append(w);
    return stops;
}

QWidget* TForm::FirstFocus() const {
    QList<QWidget*> stops = TabStops();
    return stops.isEmpty() ? nullptr : stops.first();
}

void TForm::CaptureDesign() {
    CaptureDesignGeometry(this);
}

bool TForm::focusNextPrevChild(bool next) {
    QWidget* current = focusWidget();
    // A control that loses its enabled state while it has the focus leaves the window without
    // one, rather than handing the focus on; the next Tab then starts from the first stop.
    if (current && !current->isEnabled()) {
        current->clearFocus();
        return true;
    }
    QList<QWidget*> stops = TabStops();
    if (stops.isEmpty()) return false;
    qsizetype at = current ? stops.indexOf(current) : -1;
    qsizetype target;
    if (at < 0)
        target = next ? 0 : stops.size() - 1;
    else
        target = (at + (next ? 1 : stops.size() - 1)) % stops.size();
    stops[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool TForm::event(QEvent* event) {
    bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        if (frameGeometry() != geometry()) CentreOnPrimaryScreen(this);
        if (QWidget* first = FirstFocus()) {
            first->setFocus(Qt::TabFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(first)) edit->selectAll();
        }
    }
    return handled;
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ArrangeChildren(this);
}

}  // namespace vorsilan
