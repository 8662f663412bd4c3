// A row of a table of kinds that leaves a member out does not build. The suite builds this file
// as it is, which must compile, and with VORSILAN_LEAVE_OUT set to 1 (the component layer's row
// without its default action) and to 2 (the widgetset's row without the point a test clicks),
// each of which the compiler must refuse.
#include "ui/ControlKind.h"
#ifdef _WIN32
#include "ui/win32/ControlKind_win32.h"
#else
#include "ui/qt/ControlKind_qt.h"
#endif

#ifndef VORSILAN_LEAVE_OUT
#define VORSILAN_LEAVE_OUT 0
#endif

namespace {

constexpr vorsilan::TControlKindTraits kComponentRow = {
    .Kind = vorsilan::TControlKind::Panel,
    .ClassName = "TPanel",
    .Role = vorsilan::TAccessibleRole::Pane,
    .Caption = vorsilan::TCaptionShown::None,
#if VORSILAN_LEAVE_OUT != 1
    .DefaultAction = vorsilan::TDefaultAction::None,
#endif
    .MadeFrom = vorsilan::TMadeFrom::Entry,
};

#ifdef _WIN32
POINT Corner(HWND) {
    return {0, 0};
}

constexpr vorsilan::win32::Win32Kind kWidgetsetRow = {
    .Kind = vorsilan::TControlKind::Panel,
    .Class = L"STATIC",
    .Style = WS_CHILD,
    .ExStyle = 0,
    .ListHeight = 0,
    .Dress = nullptr,
    .Command = nullptr,
    .Message = nullptr,
    .Checked = nullptr,
    .SetChecked = nullptr,
    .Text = nullptr,
    .SetText = nullptr,
    .ItemIndex = nullptr,
    .SetItemIndex = nullptr,
    .ItemLeft = 0,
    .ItemIndent = 0,
#if VORSILAN_LEAVE_OUT != 2
    .ClickPoint = Corner,
#endif
};
#else
QPointF Corner(const QWidget*) {
    return {0, 0};
}

constexpr vorsilan::qtws::QtKind kWidgetsetRow = {
    .Kind = vorsilan::TControlKind::Panel,
    .Make = nullptr,
    .SetCaption = nullptr,
    .ReadByQt = false,
    .Checked = nullptr,
    .SetChecked = nullptr,
    .Text = nullptr,
    .SetText = nullptr,
    .ItemIndex = nullptr,
    .SetItemIndex = nullptr,
    .SetListItems = nullptr,
    .LoseFocus = nullptr,
#if VORSILAN_LEAVE_OUT != 2
    .ClickPoint = Corner,
#endif
};
#endif

static_assert(vorsilan::TControlKind(kComponentRow.Kind) ==
              vorsilan::TControlKind(kWidgetsetRow.Kind));

}  // namespace
