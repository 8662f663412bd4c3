/*
 * Works out where a parent's children go for its present size, without touching a control: it
 * takes stored rectangles and returns new ones in the same order. Each child first gets a
 * rectangle from its anchors, with the two axes worked out separately. Docking then overwrites the
 * rectangle of every aligned child, cutting strips from one shared free rectangle. The order of
 * the dock calls therefore matters: top and bottom strips span the full width, left and right ones
 * only the height between them.
 */
#include "ControlLayout.h"

#include <algorithm>
#include <numeric>

namespace vorsilan {

namespace {

// One edge of an anchored child: its stored start and length, and whether it keeps the
// distance to the near edge, the far edge, or both (stretching).
void PlaceSpan(bool nearEdge, bool farEdge, int designStart, int designLength, int designRoom,
               int room, int& start, int& length) {
    start = designStart;
    length = designLength;
    if (farEdge) {
        // Start 300 and length 80 in a design room of 400 leave a far distance of 20. In a room of
        // 500 the end is 480: with both edges kept the length becomes 180, with the far edge alone
        // the start becomes 400.
        int farDistance = designRoom - designStart - designLength;
        int end = room - farDistance;
        if (nearEdge) {
            // In a room of 310 the end would be 290, before the start at 300; the length stops at
            // 0.
            length = std::max(0, end - designStart);
        } else {
            start = end - designLength;
        }
    }
}

}  // namespace

std::vector<TRect> ArrangeBounds(const std::vector<LayoutItem>& items, int designWidth,
                                 int designHeight, int width, int height) {
    std::vector<TRect> placed(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const LayoutItem& item = items[i];
        PlaceSpan(item.Anchors & akLeft, item.Anchors & akRight, item.Design.Left,
                  item.Design.Width, designWidth, width, placed[i].Left, placed[i].Width);
        PlaceSpan(item.Anchors & akTop, item.Anchors & akBottom, item.Design.Top,
                  item.Design.Height, designHeight, height, placed[i].Top, placed[i].Height);
    }

    // Docking takes room from the free rectangle, edge by edge, nearest-placed first.
    TRect free{0, 0, width, height};
    auto dock = [&](TAlign align, auto nearer) {
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].Align == align) order.push_back(i);
        // Stable, so children with equal edges dock in the order of items.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return nearer(items[a].Design, items[b].Design);
        });
        for (std::size_t i : order) {
            const TRect& design = items[i].Design;
            TRect& rect = placed[i];
            switch (align) {
                case TAlign::alTop:
                    rect = {free.Left, free.Top, free.Width, design.Height};
                    free.Top += design.Height;
                    // A strip higher than the space left keeps its design height; only the free
                    // height stops at 0.
                    free.Height = std::max(0, free.Height - design.Height);
                    break;
                case TAlign::alBottom:
                    // Shrinks first, since the strip starts where the free space now ends: with
                    // Top 40 and Height 260, a strip of 30 leaves 230 and lands at 270.
                    free.Height = std::max(0, free.Height - design.Height);
                    rect = {free.Left, free.Top + free.Height, free.Width, design.Height};
                    break;
                case TAlign::alLeft:
                    rect = {free.Left, free.Top, design.Width, free.Height};
                    free.Left += design.Width;
                    free.Width = std::max(0, free.Width - design.Width);
                    break;
                case TAlign::alRight:
                    free.Width = std::max(0, free.Width - design.Width);
                    rect = {free.Left + free.Width, free.Top, design.Width, free.Height};
                    break;
                // Takes nothing from free, so several alClient children get the same rectangle.
                default: rect = free; break;
            }
        }
    };
    dock(TAlign::alTop, [](const TRect& a, const TRect& b) { return a.Top < b.Top; });
    dock(TAlign::alBottom, [](const TRect& a, const TRect& b) { return a.Bottom() > b.Bottom(); });
    dock(TAlign::alLeft, [](const TRect& a, const TRect& b) { return a.Left < b.Left; });
    dock(TAlign::alRight, [](const TRect& a, const TRect& b) { return a.Right() > b.Right(); });
    dock(TAlign::alClient, [](const TRect&, const TRect&) { return false; });
    return placed;
}

}  // namespace vorsilan
