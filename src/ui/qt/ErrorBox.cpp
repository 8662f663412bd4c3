#include <QMessageBox>
#include <QWidget>

#include "Application.h"
#include "ControlLayout.h"

namespace vorsilan {

void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text) {
    // Application-modal and without a parent: the form is disabled while the box is up, and a
    // child of a disabled form could not be clicked. It is centred over the form when that is
    // shown, and on the screen otherwise (an error while the form loads).
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    if (owner && owner->isVisible()) {
        box.show();  // its size is known only once it is laid out for showing
        CentreWindow(&box, owner->frameGeometry().center());
    }
    box.exec();
}

}  // namespace vorsilan
