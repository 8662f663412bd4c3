#pragma once

#include <QToolButton>

namespace vorsilan {

// A button worked with the mouse only: it never takes the focus, and it clicks when the left
// button, pressed on it, is released over it.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent = nullptr) : QToolButton(parent) {
        setFocusPolicy(Qt::NoFocus);
        setAutoRaise(false);
    }
};

}  // namespace vorsilan
