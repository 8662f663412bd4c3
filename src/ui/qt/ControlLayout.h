#pragma once

#include <QPoint>

class QWidget;

namespace vorsilan {

// Placement of controls by the rules of the program's original toolkit, read from two dynamic
// properties set in the stored form:
// - "align": "alBottom" docks the control to the bottom edge at its height (the lowest-designed
//   first), "alClient" gives it what is left; any other control keeps its place;
// - "anchors": a list of "akLeft", "akTop", "akRight", "akBottom" (default "akLeft,akTop"); an
//   edge named there keeps its designed distance from the same edge of the parent.

// Records the designed geometry of every control below root, as the reference for the rules.
void CaptureDesignGeometry(QWidget* root);

// Places parent's direct children by the rules, for parent's current size.
void ArrangeChildren(QWidget* parent);

// Moves a window so that its frame is centred on centre. Before the window is first shown its
// frame is not known yet and the client area is centred instead.
void CentreWindow(QWidget* window, QPoint centre);

// Centres a window on the primary screen's available area.
void CentreOnPrimaryScreen(QWidget* window);

}  // namespace vorsilan
