#include "WidgetHandle_win32.h"

#include <map>
#include <tuple>

namespace vorsilan::win32 {

namespace {

const wchar_t kHandleProperty[] = L"Vorsilan.WidgetHandle";

UINT SystemDpi() {
    using GetDpiForSystemFn = UINT(WINAPI*)();
    static auto getDpiForSystem = reinterpret_cast<GetDpiForSystemFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32"), "GetDpiForSystem")));
    if (getDpiForSystem) return getDpiForSystem();
    HDC screen = GetDC(nullptr);
    UINT dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    return dpi ? dpi : 96;
}

}  // namespace

std::wstring Wide(std::string_view text) {
    if (text.empty()) return {};
    int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

std::string Utf8(std::wstring_view text) {
    if (text.empty()) return {};
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
    return narrow;
}

void AttachHandle(HWND window, WidgetHandle* handle) {
    SetPropW(window, kHandleProperty, handle);
}

void DetachHandle(HWND window) {
    RemovePropW(window, kHandleProperty);
}

WidgetHandle* HandleOf(HWND window) {
    return window ? static_cast<WidgetHandle*>(GetPropW(window, kHandleProperty)) : nullptr;
}

WidgetHandle* FormHandleOf(HWND window) {
    WidgetHandle* handle = HandleOf(window ? GetAncestor(window, GA_ROOT) : nullptr);
    return handle && handle->Control->Kind() == TControlKind::Form ? handle : nullptr;
}

UINT DpiOf(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32"), "GetDpiForWindow")));
    UINT dpi = getDpiForWindow && window ? getDpiForWindow(window) : SystemDpi();
    return dpi ? dpi : 96;
}

UINT PrimaryDpi() {
    return SystemDpi();
}

int Scale(int logical, UINT dpi) {
    return MulDiv(logical, static_cast<int>(dpi), 96);
}

int Unscale(int device, UINT dpi) {
    return MulDiv(device, 96, static_cast<int>(dpi));
}

HFONT FontFor(const TFont& font, UINT dpi) {
    // A handful of fonts over the whole run; they live as long as the process.
    static std::map<std::tuple<std::string, int, UINT>, HFONT> fonts;
    int points = font.Size > 0 ? font.Size : 8;
    auto key = std::make_tuple(font.Name, points, dpi);
    if (auto found = fonts.find(key); found != fonts.end()) return found->second;
    HFONT made = CreateFontW(-MulDiv(points, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE,
                             FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             Wide(font.Name.empty() ? "MS Sans Serif" : font.Name).c_str());
    fonts.emplace(key, made);
    return made;
}

}  // namespace vorsilan::win32
