#pragma once

// What tests do in the user's place, outside the program: each input is delivered as the user's,
// through the widgetset's own event handling, and handled before the call returns. One file per
// widgetset defines them (qt/TestHooks_qt.cpp, win32/TestHooks_win32.cpp); SelectDirectory.cpp
// here stands in for the program's chooser. Only test programs link them
// (vorsilan_ui_test_support); the shipped ones hold none (tests/app/CheckNoTestHooks.cmake).
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/DirectoryListing.h"
#include "ui/ComboBox.h"
#include "ui/Control.h"
#include "ui/Form.h"
#include "ui/ListBox.h"
#include "ui/Widgetset.h"

namespace vorsilan {

// The message loop, run by a test while it waits: handle what is pending; handle events until
// done() holds or timeoutMs has passed (false then); run call from the loop once it gets there.
inline void HandlePendingEvents() {
    widgetset::ProcessMessages();
}
inline bool HandleEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    return widgetset::ProcessMessagesUntil(done, timeoutMs);
}
inline void CallFromTheLoop(std::function<void()> call) {
    widgetset::QueueCall(std::move(call));
}

// A left mouse click at the control's centre, pressed and released over it, as the user makes
// it; a disabled control ignores it like any mouse input.
void SimulateClick(TControl& control);
// A key pressed and released at the focused control of the form (at the window when none has
// the focus); held: one of the repeats of a key held down.
void SimulateKey(TForm& form, TKey key, bool held = false);
// Alt and a letter or digit, as the user presses them at the focused control.
void SimulateAltKey(TForm& form, char letter);
// Text typed at the focused control.
void SimulateTyping(TForm& form, const std::string& text);
// A click on the frame's close box.
void SimulateCloseBox(TForm& form);
// A double click on item index, as the user makes it.
void SimulateDoubleClick(TListBox& list, int index);
// The user opens the list and picks item index; a disabled box takes no pick.
void SimulateSelect(TComboBox& box, int index);

// The control of that name in the stored form, as its class; throws std::logic_error when there
// is none, or it is of another class.
template <typename T>
T* Find(const TForm& form, const std::string& name) {
    T* found = nullptr;
    for (TControl* control : form.AllControls())
        if (control->Name() == name) {
            found = dynamic_cast<T*>(control);
            break;
        }
    if (found == nullptr) throw std::logic_error("The form has no control " + name);
    return found;
}

// chooser answers SelectDirectory in the user's place from now on, taking the text and returning
// what the dialog would; an empty one brings the real dialog back.
using DirectoryChooser = std::function<bool(std::string& directory)>;
void SetDirectoryChooser(DirectoryChooser chooser);
// The drives every chooser made from now on offers, in place of the platform's; an empty one
// brings those back.
using DriveLister = std::function<std::vector<TDrive>()>;
void SetDriveLister(DriveLister lister);

}  // namespace vorsilan
