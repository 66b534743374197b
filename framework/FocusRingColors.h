#pragma once

#include "platform/Color.h"

namespace brickyard {

struct ThemePreset;

// The two bands of the keyboard's focus ring in a theme's own colours: the outer band lies
// on the board's field, the inner one on the cell, so each is the theme colour that stands
// out most from what it lies on (one colour cannot stand out from a dark field and a light
// cell at once).
struct FocusRingColors {
    Color outer;
    Color inner;

    static FocusRingColors For(const ThemePreset& theme);
    // The contrast ratio of relative luminances, 1 (alike) to 21 (black on white); alpha is
    // ignored.
    static double Contrast(const Color& a, const Color& b);
};

}  // namespace brickyard
