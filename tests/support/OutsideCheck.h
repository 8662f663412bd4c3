#pragma once

// Checks a radio button as something outside the program does, each widgetset's way: another
// program's BM_SETCHECK on Windows, a reader's Toggle on Qt. The widget reports it as a change.
#ifdef _WIN32
#include <windows.h>

#include "ui/win32/WidgetHandle_win32.h"
#else
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QWidget>

#include "ui/qt/WidgetHandle_qt.h"
#endif
#include "ui/RadioGroup.h"

namespace vorsilan::test {

inline void CheckFromOutside(const TGroupButton& button) {
#ifdef _WIN32
    SendMessageW(button.Handle()->Window, BM_SETCHECK, BST_CHECKED, 0);
#else
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(qtws::Widget(button));
    reader->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
#endif
}

}  // namespace vorsilan::test
