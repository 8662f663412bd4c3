#pragma once

#include <algorithm>
#include <span>
#include <string_view>

// One frame rate the host runs at: the radio group's caption for it, and the value OK writes to
// both send keys of Core.ini for it.
struct TFrameRate {
    std::string_view Caption;
    std::string_view SendEvery;
};

// The frame rates, in the radio group's order: a rate's place here is its item index, which the
// store keeps as "Type". Main.ui gives the group these captions in this order, and the dialog
// does not build when the two differ (Main.cpp).
inline constexpr TFrameRate kFrameRates[] = {
    {.Caption = "36 FPS", .SendEvery = "3"},
    {.Caption = "60 FPS", .SendEvery = "5"},  // 3 : 5 = 36 : 60
};

static_assert(std::ranges::all_of(kFrameRates,
                                  [](const TFrameRate& rate) {
                                      return !rate.SendEvery.empty() &&
                                             std::ranges::all_of(rate.SendEvery, [](char c) {
                                                 return c >= '0' && c <= '9';
                                             });
                                  }),
              "every frame rate has its send value, in decimal digits");

// Whether a stored form's items are the frame rates' captions, in their order.
constexpr bool AreFrameRateCaptions(std::span<const std::string_view> items) {
    return std::ranges::equal(items, kFrameRates, {}, {}, &TFrameRate::Caption);
}
