/*
 * Checks the shipped themes of every game as data, without starting the app. One half is colour
 * arithmetic: contrast from luminance, and colour distance after simulating a kind of vision. The
 * other half loads each game's collection, checks what it has to contain, then holds its ColorSafe
 * theme to the distance and contrast limits. A theme that is added or recoloured has to pass both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "framework/ThemesCollection.h"
#include "platform/Log.h"
#include "platform/SpriteCatalog.h"

namespace brickyard {
namespace {

// Each game with the number of colour indices its bricks use (the rings game paints
// every colour in play from spriteColors and needs all eight).
const struct {
    const char* game;
    // The least number of sprite and label colours a theme needs; longer lists are accepted.
    std::size_t colours;
} kGames[] = {
    {"NumberLines", 13}, {"NumberLinesHex", 13}, {"Get11", 13},      {"Block1010", 6},
    {"Make10", 10},      {"Merged", 13},         {"Bricks2048", 13}, {"Rings", 8},
};

// WCAG 2 relative luminance and contrast ratio.
double Linear(float channel) {
    const double c = channel;
    // Undoes the sRGB curve, which is a straight line near black and a power above it. A channel
    // of 0.5 comes out as about 0.214, so averaging raw channels would give wrong luminances.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(const Color& color) {
    return 0.2126 * Linear(color.r) + 0.7152 * Linear(color.g) + 0.0722 * Linear(color.b);
}
double Contrast(const Color& a, const Color& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The lighter colour always goes on top, so the order of the arguments does not matter and the
    // result runs from 1 to 21. Black and white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The two greys lie on either side of the 4.5 limit used below, so a small error in the formula
// would show here.
TEST(AuthoredThemesTest, ContrastMatchesTheKnownValues) {
    EXPECT_NEAR(Contrast(Color::Black(), Color::White()), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(Color::FromHex("#777777"), Color::White()), 4.48, 0.01);
    EXPECT_NEAR(Contrast(Color::FromHex("#767676"), Color::White()), 4.54, 0.01);
}

// How a colour looks with a full dichromacy (simulation matrices on linear RGB, Machado,
// Oliveira and Fernandes 2009, severity 1), in CIE L*a*b* (D65).
using Lab = std::array<double, 3>;
using Matrix = std::array<std::array<double, 3>, 3>;
// The identity matrix sends normal vision through the same code as the simulated kinds.
const Matrix kNormal = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                             {0.114503, 0.786281, 0.099216},
                             {-0.003882, -0.048116, 1.051998}}};
const Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                               {0.280085, 0.672501, 0.047413},
                               {-0.011820, 0.042940, 0.968881}}};
const Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                             {-0.078411, 0.930809, 0.147602},
                             {0.004733, 0.691367, 0.303900}}};

// Goes from linear RGB through the vision matrix to XYZ and then to Lab, where distance roughly
// follows how different two colours look. The matrices expect linear values, so Linear has to come
// first.
Lab Seen(const Color& color, const Matrix& vision) {
    const double in[3] = {Linear(color.r), Linear(color.g), Linear(color.b)};
    double rgb[3];
    for (int i = 0; i < 3; ++i) {
        // The matrices can leave the displayable range. Pure red under tritanopia gives 1.256 and
        // -0.078 in its first two channels, which become 1 and 0.
        rgb[i] = std::clamp(vision[i][0] * in[0] + vision[i][1] * in[1] + vision[i][2] * in[2], 0.0,
                            1.0);
    }
    // Dividing by the white point makes x, y and z 1 for white, so white gets a = b = 0. The x
    // weights add up to 0.95047.
    const double x = (0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2]) / 0.95047;
    const double y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
    const double z = (0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2]) / 1.08883;
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        // Below about 0.0089 a straight line replaces the cube root, whose slope grows without
        // limit at 0. Black gives f = 4/29 and so a lightness of 116 * 4/29 - 16 = 0.
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
// Plain distance in Lab. Differences of 12 in lightness and 16 in a give exactly 20, which still
// meets kDistinguishable.
double DeltaE(const Lab& a, const Lab& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// Bricks of a colour-only game (1010, rings) are told apart by colour alone; a CIE76
// difference of 20 is far beyond "just noticeable" (about 2.3) for neighbouring tiles.
constexpr double kDistinguishable = 20.0;
// The WCAG AA minimum for text of normal size.
constexpr double kReadable = 4.5;

// The capture lives only during the load, so an error is reported with its game. The check is not
// fatal and the collection is returned either way.
ThemesCollection LoadQuietly(const std::string& game) {
    LogCapture log;
    auto collection = ThemesCollection::Load(game);
    EXPECT_TRUE(log.Errors().empty())
        << game << ": " << (log.Errors().empty() ? "" : log.Errors().front());
    return collection;
}

// Points into the collection, so the caller has to keep it alive while using the result. Null when
// no theme has the name.
const ThemePreset* Find(const ThemesCollection& collection, const std::string& name) {
    for (const auto& theme : collection.themes) {
        if (theme.name == name) return &theme;
    }
    return nullptr;
}

TEST(AuthoredThemesTest, EveryGameHasItsCollectionOfThemes) {
    // Declared outside the loop, so a name used by two different games is caught as well.
    std::set<std::string> names;
    for (const auto& entry : kGames) {
        const std::string game = entry.game;
        const auto collection = LoadQuietly(game);
        // Fatal, because front() on an empty list is undefined.
        ASSERT_FALSE(collection.themes.empty()) << game;
        EXPECT_TRUE(collection.themes.front().IsFree()) << game << ": the default theme is free";

        bool byCoins = false;
        bool byAds = false;
        bool pictures = false;
        bool dark = false;
        for (const auto& theme : collection.themes) {
            const std::string where = game + "/" + theme.name;
            EXPECT_TRUE(names.insert(theme.name).second)
                << where << ": theme names are item names, so unique";
            EXPECT_EQ(theme.name.rfind(game, 0), 0u) << where << ": named after its game";
            EXPECT_GE(theme.spriteColors.size(), entry.colours) << where;
            EXPECT_GE(theme.labelColors.size(), entry.colours) << where;
            EXPECT_FALSE(theme.buttonColors.empty()) << where;
            EXPECT_GE(Contrast(theme.text, theme.backgroundColor), kReadable)
                << where << ": general text";
            // These flags gather over the collection: one theme of each sort is enough for the
            // game, and no single theme needs them all.
            byCoins |= !theme.IsFree() && theme.price.type == PriceType::Coins;
            byAds |= !theme.IsFree() && theme.price.type == PriceType::Ads;
            // Dark means that both the background and the field are nearly black; a dark
            // background with a bright field does not count.
            dark |= Luminance(theme.backgroundColor) < 0.02 && Luminance(theme.fieldColor) < 0.05;
            if (theme.label.labelType == LabelType::Sprite) {
                pictures = true;
                // The size is checked first so that the indices 0 to 12 below stay in range. Each
                // sprite's place has to match its number.
                ASSERT_EQ(theme.label.collection.sprites.size(), 13u) << where;
                for (int i = 0; i <= 12; ++i) {
                    EXPECT_EQ(theme.label.collection.sprites[static_cast<std::size_t>(i)],
                              "Picture/" + std::to_string(i))
                        << where;
                }
            }
        }
        EXPECT_TRUE(byCoins) << game;
        EXPECT_TRUE(byAds) << game;
        EXPECT_TRUE(pictures) << game;
        EXPECT_TRUE(dark) << game;
        EXPECT_NE(Find(collection, game + "ColorSafe"), nullptr) << game;
    }
}

TEST(AuthoredThemesTest, ColourSafeThemesAreDistinguishableAndReadable) {
    const struct {
        const char* name;
        const Matrix* vision;
    } visions[] = {{"normal", &kNormal},
                   {"protanopia", &kProtanopia},
                   {"deuteranopia", &kDeuteranopia},
                   {"tritanopia", &kTritanopia}};
    for (const auto& entry : kGames) {
        const std::string game = entry.game;
        const auto collection = LoadQuietly(game);
        const ThemePreset* theme = Find(collection, game + "ColorSafe");
        // Fatal, because the rest of the loop reads through this pointer.
        ASSERT_NE(theme, nullptr) << game;
        EXPECT_TRUE(theme->IsFree()) << game << ": an accessibility setting costs nothing";

        // Every body against every other body and against an empty cell.
        std::vector<Color> bodies = theme->spriteColors;
        // The empty cell joins the list as one more body, so a brick that looks like a gap fails
        // too.
        bodies.push_back(theme->emptyColor);
        for (const auto& vision : visions) {
            for (std::size_t i = 0; i < bodies.size(); ++i) {
                // Starting after i compares each pair once and no colour with itself: 9 entries
                // make 36 pairs for each kind of vision.
                for (std::size_t j = i + 1; j < bodies.size(); ++j) {
                    EXPECT_GE(
                        DeltaE(Seen(bodies[i], *vision.vision), Seen(bodies[j], *vision.vision)),
                        kDistinguishable)
                        << game << ", " << vision.name << ": " << bodies[i].ToHex() << " vs "
                        << bodies[j].ToHex();
                }
            }
        }
        // Every number on the body it is drawn on (both lists clamp their index).
        const auto count = static_cast<std::int32_t>(
            std::max(theme->labelColors.size(), theme->spriteColors.size()));
        // Runs to the longer list's size, so a surplus entry in either one is still checked
        // against what it would be paired with.
        for (std::int32_t i = 0; i < count; ++i) {
            EXPECT_GE(Contrast(theme->LabelColor(i), theme->SpriteColor(i)), kReadable)
                << game << ", colour index " << i;
        }
        EXPECT_GE(Contrast(theme->text, theme->backgroundColor), kReadable) << game;
        // The general text colour has to be readable on an empty cell as well as on the
        // background.
        EXPECT_GE(Contrast(theme->text, theme->emptyColor), kReadable) << game;
    }
}

}  // namespace
}  // namespace brickyard
