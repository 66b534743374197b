/*
 * Measures the theme's colours against a surface and picks the one with the highest contrast, once
 * for each band of the ring.
 */
#include "framework/FocusRingColors.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/ThemePreset.h"

namespace brickyard {
namespace {

// Undoes the sRGB curve, since luminance adds up linear light: a channel of 0.5 gives about 0.21.
double Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const Color& c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

// Of the theme's colours, the one that stands out most from the surface.
Color Against(const ThemePreset& theme, const Color& surface) {
    std::vector<Color> colors = {theme.text, theme.backgroundColor, theme.fieldColor,
                                 theme.emptyColor};
    for (const auto* list : {&theme.labelColors, &theme.spriteColors, &theme.buttonColors})
        colors.insert(colors.end(), list->begin(), list->end());
    // The list starts with four fixed colours, so a best one exists; on a tie the earliest wins.
    const auto best =
        std::max_element(colors.begin(), colors.end(), [&](const Color& a, const Color& b) {
            return FocusRingColors::Contrast(a, surface) < FocusRingColors::Contrast(b, surface);
        });
    // Contrast ignores alpha, so the winner is made opaque to look as measured.
    return best->WithAlpha(1.0f);
}

}  // namespace

FocusRingColors FocusRingColors::For(const ThemePreset& theme) {
    return {Against(theme, theme.fieldColor), Against(theme, theme.emptyColor)};
}

double FocusRingColors::Contrast(const Color& a, const Color& b) {
    const double first = Luminance(a), second = Luminance(b);
    // The 0.05 keeps the divisor above zero for black.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

}  // namespace brickyard
