#pragma once

#include <QLabel>

namespace vorsilan {

// A caption that sizes itself to its text, growing from its designed top-left corner, so that a
// substitute for a missing font never clips it.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr) : QLabel(parent) {}

protected:
    bool event(QEvent* event) override;
};

}  // namespace vorsilan
