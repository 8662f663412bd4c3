#include <windows.h>

#include <QWidget>

#include "Application.h"

namespace vorsilan {

// On Windows the box is the system's own, as the original showed it: a stop icon and one OK
// button, modal to the form, which the system disables while the box is up.
void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text) {
    HWND window = owner ? reinterpret_cast<HWND>(owner->winId()) : nullptr;
    ::MessageBoxA(window, text.toLocal8Bit().constData(), caption.toLocal8Bit().constData(),
                  MB_OK | MB_ICONSTOP);
}

}  // namespace vorsilan
