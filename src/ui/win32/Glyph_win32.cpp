#include "Glyph_win32.h"

#include "Widgetset_win32.h"
#include "platform/TextUtil.h"

namespace vorsilan::win32 {

// The glyph strip's two images as a button image list: the left one in every state but the
// disabled one, the right one there; the strip's bottom-left colour is transparent.
HIMAGELIST MakeGlyphs(const std::string& glyph, UINT dpi) {
    std::string name;
    for (char c : glyph) name += AsciiUpper(c);
    HBITMAP strip = nullptr;
    if (dpi >= 144)
        strip = static_cast<HBITMAP>(LoadImageW(Instance(), Wide(name + "_2X").c_str(),
                                                IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!strip)
        strip = static_cast<HBITMAP>(
            LoadImageW(Instance(), Wide(name).c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!strip) return nullptr;
    BITMAP info{};
    GetObjectW(strip, sizeof info, &info);
    int half = info.bmWidth / 2, height = info.bmHeight;
    int side = Scale(18, dpi);

    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    HGDIOBJ oldSource = SelectObject(source, strip);
    COLORREF transparent = GetPixel(source, 0, height - 1);
    HBITMAP states = CreateCompatibleBitmap(screen, side * 6, side);
    HGDIOBJ oldTarget = SelectObject(target, states);
    SetStretchBltMode(target, COLORONCOLOR);
    // Normal, hot, pressed, disabled, default, stylus hot.
    const int from[6] = {0, 0, 0, 1, 0, 0};
    for (int i = 0; i < 6; ++i)
        StretchBlt(target, i * side, 0, side, side, source, from[i] * half, 0, half, height,
                   SRCCOPY);
    SelectObject(target, oldTarget);
    SelectObject(source, oldSource);
    DeleteDC(target);
    DeleteDC(source);
    ReleaseDC(nullptr, screen);

    HIMAGELIST list = ImageList_Create(side, side, ILC_COLOR24 | ILC_MASK, 6, 0);
    ImageList_AddMasked(list, states, transparent);
    DeleteObject(states);
    DeleteObject(strip);
    return list;
}

}  // namespace vorsilan::win32
