/*
 * Measures how far apart two colours are, as a contrast ratio of luminances and as a distance in
 * CIE Lab, the latter also under simulated colour vision deficiencies. Both paths start by undoing
 * the sRGB curve in Linear. The Lab path then applies the matrix for the chosen vision, converts
 * to XYZ and from there to Lab. Alpha plays no part.
 */
#include "support/ColorMetrics.h"

#include <algorithm>
#include <cmath>

namespace brickyard::test {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// The matrices work on linear RGB, one row for each output channel. Each row sums to about 1, so
// greys stay grey under every vision.
const Matrix& Simulation(ColorMetrics::Vision vision) {
    static const Matrix normal = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    static const Matrix protanopia = {{{0.152286, 1.052583, -0.204868},
                                       {0.114503, 0.786281, 0.099216},
                                       {-0.003882, -0.048116, 1.051998}}};
    static const Matrix deuteranopia = {{{0.367322, 0.860646, -0.227968},
                                         {0.280085, 0.672501, 0.047413},
                                         {-0.011820, 0.042940, 0.968881}}};
    static const Matrix tritanopia = {{{1.255528, -0.076749, -0.178779},
                                       {-0.078411, 0.930809, 0.147602},
                                       {0.004733, 0.691367, 0.303900}}};
    switch (vision) {
        case ColorMetrics::Vision::Protanopia:
            return protanopia;
        case ColorMetrics::Vision::Deuteranopia:
            return deuteranopia;
        case ColorMetrics::Vision::Tritanopia:
            return tritanopia;
        case ColorMetrics::Vision::Normal:
            break;
    }
    return normal;
}

// The CIE lightness function, linear near black.
double LabF(double t) {
    constexpr double d = 6.0 / 29.0;
    // The branches meet at t = (6/29)^3, about 0.0089, where both give 6/29. At t = 0 the result
    // is 4/29, which makes the lightness 116 * 4/29 - 16 = 0.
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

}  // namespace

const char* ColorMetrics::Name(Vision vision) {
    switch (vision) {
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
        case Vision::Normal:
            break;
    }
    return "normal vision";
}

double ColorMetrics::Linear(float channel) {
    // Clamped first, so a channel outside 0 to 1 counts as the nearest end. A channel of 0.5
    // becomes about 0.214.
    const double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double ColorMetrics::RelativeLuminance(const Color& color) {
    return 0.2126 * Linear(color.r) + 0.7152 * Linear(color.g) + 0.0722 * Linear(color.b);
}

double ColorMetrics::ContrastRatio(const Color& a, const Color& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The result
    // runs from 1 for equal luminances to 1.05 / 0.05 = 21 for black and white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ColorMetrics::Lab ColorMetrics::ToLab(const Color& color, Vision vision) {
    const double in[3] = {Linear(color.r), Linear(color.g), Linear(color.b)};
    const Matrix& m = Simulation(vision);
    double rgb[3];
    for (int i = 0; i < 3; ++i) {
        // A simulated colour may leave the gamut a little; the screen could not show more.
        rgb[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    }
    // sRGB primaries to XYZ, relative to the D65 white.
    const double x = (0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2]) / 0.95047;
    // Not divided, because the white's Y is already 1.
    const double y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
    const double z = (0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2]) / 1.08883;
    return {116 * LabF(y) - 16, 500 * (LabF(x) - LabF(y)), 200 * (LabF(y) - LabF(z))};
}

double ColorMetrics::DeltaE76(const Lab& a, const Lab& b) {
    return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) +
                     (a.b - b.b) * (a.b - b.b));
}

double ColorMetrics::Difference(const Color& a, const Color& b, Vision vision) {
    // Both colours pass through the same vision, so the distance is the one that viewer would see.
    return DeltaE76(ToLab(a, vision), ToLab(b, vision));
}

}  // namespace brickyard::test
