/*
 * Places the children again once the frame has handled its resize.
 */
#include "Panel.h"

#include "ControlLayout.h"

namespace vorsilan {

void TPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    ArrangeChildren(this);
}

}  // namespace vorsilan
