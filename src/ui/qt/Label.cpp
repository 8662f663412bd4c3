/*
 * Lets QLabel handle every event first, then refits the label after a polish or font change.
 */
#include "Label.h"

#include <QEvent>

namespace vorsilan {

bool TLabel::event(QEvent* event) {
    bool handled = QLabel::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange) adjustSize();
    return handled;
}

}  // namespace vorsilan
