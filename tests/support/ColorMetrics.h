#pragma once

#include <array>

#include "platform/Color.h"

namespace brickyard::test {

// How far apart two colours look: the WCAG 2 contrast ratio from relative luminance, and
// the CIE76 difference in CIE L*a*b* (D65), optionally as seen with a full dichromacy.
// Colours are read as sRGB (authored "#RRGGBB" over 255); alpha is ignored.
class ColorMetrics {
public:
    struct Lab {
        double l = 0;
        double a = 0;
        double b = 0;
    };

    // Full dichromacies, simulated in linear RGB with the matrices of Machado, Oliveira
    // and Fernandes (2009) at severity 1.0.
    enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
    static constexpr std::array<Vision, 4> kVisions = {Vision::Normal, Vision::Protanopia,
                                                       Vision::Deuteranopia, Vision::Tritanopia};
    static const char* Name(Vision vision);

    // An sRGB channel (0..1) in linear light.
    static double Linear(float channel);
    static double RelativeLuminance(const Color& color);
    // 1 (alike) to 21 (black on white), either order.
    static double ContrastRatio(const Color& a, const Color& b);

    static Lab ToLab(const Color& color, Vision vision = Vision::Normal);
    static double DeltaE76(const Lab& a, const Lab& b);
    // The CIE76 difference between two colours as a viewer with `vision` sees them.
    static double Difference(const Color& a, const Color& b, Vision vision = Vision::Normal);
};

}  // namespace brickyard::test
