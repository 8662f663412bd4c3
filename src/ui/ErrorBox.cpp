#include <QMessageBox>

#include "Application.h"

namespace vorsilan {

void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text) {
    // Owned by the form and application-modal: the form takes no input while the box is up and
    // takes it again, with its focus where it was, once the box is closed.
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace vorsilan
