// The error box in a program that states no code page in its manifest, as every program runs on
// Windows 7 and 8.1: a name outside the ANSI code page reaches the box whole, caption and text.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "support/CodePage.h"
#include "support/ui/TestHooks.h"
#include "ui/Application.h"
#include "ui/win32/Widgetset_win32.h"

namespace vorsilan {
namespace {

std::string TextOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return win32::Utf8(text);
}

TEST(ErrorBoxCodePage, ANameOutsideTheCodePageIsShownWhole) {
    std::string name = test::NameOutsideCodePage();
    ASSERT_FALSE(name.empty()) << test::NoNameOutsideCodePage();
    TApplication application;
    std::string caption, message;
    vorsilan::CallFromTheLoop([&] {
        for (HWND at = GetTopWindow(nullptr); at; at = GetWindow(at, GW_HWNDNEXT)) {
            wchar_t kind[64] = {};
            GetClassNameW(at, kind, 64);
            if (std::wstring_view(kind) != L"#32770" || !IsWindowVisible(at) ||
                GetWindowThreadProcessId(at, nullptr) != GetCurrentThreadId())
                continue;
            caption = TextOf(at);
            for (HWND child = GetWindow(at, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (GetDlgCtrlID(child) == 0xFFFF) message = TextOf(child);
            PostMessageW(at, WM_COMMAND, IDOK, 0);
        }
    });
    application.ShowException("Unable to write to C:\\" + name + "\\Core.ini");
    EXPECT_EQ(caption, application.Title());
    EXPECT_EQ(message, "Unable to write to C:\\" + name + "\\Core.ini.");
}

}  // namespace
}  // namespace vorsilan
