#include <QMessageBox>
#include <QWidget>

#include "Application.h"

namespace vorsilan {

void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text) {
    // Application-modal: the form takes no input while the box is up and takes it again, with
    // its focus where it was, once the box is closed. Over a form not shown yet (an error while
    // it loads) the box has no owner, so that it is centred on the screen, not on a hidden window.
    if (owner && !owner->isVisible()) owner = nullptr;
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace vorsilan
