#include "support/ColorMetrics.h"

#include <gtest/gtest.h>

namespace brickyard::test {
namespace {

using Vision = ColorMetrics::Vision;

TEST(ColorMetricsTest, ContrastRatioMatchesTheKnownValues) {
    EXPECT_NEAR(ColorMetrics::ContrastRatio(Color::White(), Color::Black()), 21.0, 1e-9);
    EXPECT_NEAR(ColorMetrics::ContrastRatio(Color::Black(), Color::White()), 21.0, 1e-9);
    EXPECT_NEAR(ColorMetrics::ContrastRatio(Color::White(), Color::White()), 1.0, 1e-9);
    // The darkest grey that still reads as body text on white is #767676.
    EXPECT_NEAR(ColorMetrics::ContrastRatio(Color::FromHex("#777777"), Color::White()), 4.48, 0.01);
    EXPECT_NEAR(ColorMetrics::ContrastRatio(Color::FromHex("#767676"), Color::White()), 4.54, 0.01);
    EXPECT_NEAR(ColorMetrics::RelativeLuminance(Color::FromHex("#FF0000")), 0.2126, 1e-4);
}

TEST(ColorMetricsTest, LabMatchesTheKnownValues) {
    const struct {
        const char* hex;
        double l, a, b;
    } cases[] = {
        {"#FFFFFF", 100.0, 0.0, 0.0},       {"#000000", 0.0, 0.0, 0.0},
        {"#FF0000", 53.24, 80.09, 67.20},   {"#00FF00", 87.73, -86.18, 83.18},
        {"#0000FF", 32.30, 79.19, -107.86}, {"#808080", 53.59, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        const ColorMetrics::Lab lab = ColorMetrics::ToLab(Color::FromHex(c.hex));
        EXPECT_NEAR(lab.l, c.l, 0.02) << c.hex;
        EXPECT_NEAR(lab.a, c.a, 0.02) << c.hex;
        EXPECT_NEAR(lab.b, c.b, 0.02) << c.hex;
    }
    EXPECT_NEAR(ColorMetrics::Difference(Color::White(), Color::Black()), 100.0, 1e-4);
    EXPECT_NEAR(ColorMetrics::DeltaE76({50, 0, 0}, {50, 3, 4}), 5.0, 1e-12);
}

TEST(ColorMetricsTest, DichromaciesLoseTheirAxis) {
    const Color red = Color::FromHex("#FF0000");
    const Color green = Color::FromHex("#00FF00");
    const Color blue = Color::FromHex("#0000FF");
    // Greys look the same to everyone.
    for (Vision vision : ColorMetrics::kVisions) {
        EXPECT_NEAR(
            ColorMetrics::Difference(Color::FromHex("#808080"), Color::FromHex("#808080"), vision),
            0.0, 1e-9)
            << ColorMetrics::Name(vision);
        EXPECT_LT(ColorMetrics::Difference(Color::White(), Color::White(), vision), 1.0)
            << ColorMetrics::Name(vision);
    }
    // Red and green, far apart normally, come close without the red or green cones; a
    // viewer without blue cones still tells them apart.
    const double normal = ColorMetrics::Difference(red, green);
    EXPECT_GT(normal, 150.0);
    EXPECT_LT(ColorMetrics::Difference(red, green, Vision::Protanopia), normal / 2);
    EXPECT_LT(ColorMetrics::Difference(red, green, Vision::Deuteranopia), normal / 2);
    EXPECT_GT(ColorMetrics::Difference(red, green, Vision::Tritanopia), normal / 2);
    // Protanopes see red dark; blue against green keeps apart for them.
    EXPECT_LT(ColorMetrics::ToLab(red, Vision::Protanopia).l, ColorMetrics::ToLab(red).l - 10);
    EXPECT_GT(ColorMetrics::Difference(blue, green, Vision::Protanopia), 50.0);
    // A yellow-green and a golden yellow that a protanope barely tells apart.
    EXPECT_NEAR(ColorMetrics::Difference(Color::FromHex("#B5C22D"), Color::FromHex("#E9B72C"),
                                         Vision::Protanopia),
                1.10, 0.05);
}

}  // namespace
}  // namespace brickyard::test
