#pragma once

#include <QFrame>

namespace vorsilan {

// A panel: a frame whose children follow the "align" and "anchors" rules when it is resized.
class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr) : QFrame(parent) {}

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace vorsilan
