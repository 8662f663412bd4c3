// A row of a table of kinds that leaves out what every kind has does not build. The suite builds
// this file as it is, which must compile, and with VORSILAN_LEAVE_OUT set to 1 (the component
// layer's row without how a stored form makes it) and to 2 (the widgetset's row without the role
// a reader hears), each of which the compiler must refuse. A row states nothing else it need not.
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
#if VORSILAN_LEAVE_OUT != 1
    .MadeFrom = vorsilan::TMadeFrom::Entry,
#endif
};

#ifdef _WIN32
constexpr vorsilan::win32::Win32Kind kWidgetsetRow = {
    .Kind = vorsilan::TControlKind::Panel,
    .Class = L"STATIC",
    .Style = WS_CHILD,
#if VORSILAN_LEAVE_OUT != 2
    .Role = ROLE_SYSTEM_PANE,
#endif
};
#else
QWidget* Nothing(vorsilan::WidgetHandle*, QWidget*) {
    return nullptr;
}

constexpr vorsilan::qtws::QtKind kWidgetsetRow = {
    .Kind = vorsilan::TControlKind::Panel,
    .Make = Nothing,
#if VORSILAN_LEAVE_OUT != 2
    .Role = QAccessible::Pane,
#endif
};
#endif

static_assert(kComponentRow.Kind == kWidgetsetRow.Kind);

}  // namespace
