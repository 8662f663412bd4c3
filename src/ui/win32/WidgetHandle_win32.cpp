#include "WidgetHandle_win32.h"

#include <unordered_map>

namespace vorsilan::win32 {

namespace {

// Every window of the widgetset's, by its handle. Kept in the process: a window's property or
// user data would be a round trip to Wine's server to set, and a property one to read for every
// message; and another window (the chooser's, a message box) is simply not in it.
std::unordered_map<HWND, WidgetHandle*>& Handles() {
    static std::unordered_map<HWND, WidgetHandle*> handles;
    return handles;
}

}  // namespace

void AttachHandle(HWND window, WidgetHandle* handle) {
    Handles()[window] = handle;
}

void DetachHandle(HWND window) {
    Handles().erase(window);
}

WidgetHandle* HandleOf(HWND window) {
    if (!window) return nullptr;
    auto found = Handles().find(window);
    return found == Handles().end() ? nullptr : found->second;
}

bool Reporting(const WidgetHandle* handle) {
    return handle && !handle->Destroying && !handle->Control->InOwnChange();
}

WidgetHandle* FormHandleOf(HWND window) {
    WidgetHandle* handle = HandleOf(window ? GetAncestor(window, GA_ROOT) : nullptr);
    return handle && !handle->Control->Parent() ? handle : nullptr;  // a form has no parent
}

}  // namespace vorsilan::win32
