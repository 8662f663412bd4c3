/*
 * Keeps each control's designed rectangle and its parent's designed size as dynamic properties on
 * the widget, then computes placements from them. CaptureDesignGeometry must run before
 * ArrangeChildren, which skips children without a recorded rectangle. Since the results derive
 * from the design and not from the current geometry, repeated resizes do not accumulate drift.
 */
#include "ControlLayout.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace vorsilan {
namespace {

constexpr const char* kDesignRect = "_designRect";
constexpr const char* kDesignParentSize = "_designParentSize";

QList<QWidget*> ChildWidgets(QWidget* parent) {
    return parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

}  // namespace

void CaptureDesignGeometry(QWidget* root) {
    for (QWidget* child : root->findChildren<QWidget*>()) {
        // Nested windows are placed on the screen, not inside the parent, so the rules leave them
        // out.
        if (child->isWindow()) continue;
        child->setProperty(kDesignRect, child->geometry());
        child->setProperty(kDesignParentSize, child->parentWidget()->size());
    }
}

void ArrangeChildren(QWidget* parent) {
    QList<QWidget*> bottom;
    QWidget* client = nullptr;
    for (QWidget* child : ChildWidgets(parent)) {
        if (child->isWindow() || !child->property(kDesignRect).isValid()) continue;
        QString align = child->property("align").toString();
        if (align == "alBottom") {
            bottom.append(child);
        } else if (align == "alClient") {
            client = child;
        } else if (QString anchors = child->property("anchors").toString(); !anchors.isEmpty()) {
            QRect design = child->property(kDesignRect).toRect();
            QSize designParent = child->property(kDesignParentSize).toSize();
            // Designed at x 300, 80 wide, in a parent of 400, the right gap is 20. At parent width
            // 500 newRight is 480: akRight alone moves the control to 400, while akLeft with it
            // keeps 300 and stretches the width to 180.
            int right = designParent.width() - design.x() - design.width();
            int below = designParent.height() - design.y() - design.height();
            QRect placed = design;
            bool left = anchors.contains("akLeft"), top = anchors.contains("akTop");
            if (anchors.contains("akRight")) {
                int newRight = parent->width() - right;
                placed.setLeft(left ? design.left() : newRight - design.width());
                // QRect's right edge is inclusive, hence the minus one.
                placed.setRight(newRight - 1);
            }
            if (anchors.contains("akBottom")) {
                int newBottom = parent->height() - below;
                placed.setTop(top ? design.top() : newBottom - design.height());
                placed.setBottom(newBottom - 1);
            }
            child->setGeometry(placed);
        }
    }
    // Dock from the bottom edge up, lowest-designed first, then fill what is left.
    std::sort(bottom.begin(), bottom.end(), [](QWidget* a, QWidget* b) {
        return a->property(kDesignRect).toRect().y() > b->property(kDesignRect).toRect().y();
    });
    int free = parent->height();
    for (QWidget* child : bottom) {
        int height = child->property(kDesignRect).toRect().height();
        // With height 300 and docked heights 30 then 40, the tops are 270 and 230, leaving 230 for
        // the client.
        free -= height;
        child->setGeometry(0, free, parent->width(), height);
    }
    // Docked controls taller than the parent make free negative; the client then gets height 0.
    if (client) client->setGeometry(0, 0, parent->width(), std::max(0, free));
}

void CentreWindow(QWidget* window, QPoint centre) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(centre);
    // For a window, move() positions the frame's corner, not the client area's.
    window->move(frame.topLeft());
}

void CentreOnPrimaryScreen(QWidget* window) {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        CentreWindow(window, screen->availableGeometry().center());
}

}  // namespace vorsilan
