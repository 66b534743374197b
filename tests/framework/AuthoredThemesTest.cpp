/*
 * Loads the authored theme collection of each game in one table and checks the data rather than
 * any drawing code. The table's colour counts set how long a theme's colour lists must be. One
 * test walks through the themes of a game, checking names, prices, contrast and picture labels,
 * and gathers flags for the kinds of theme a collection has to offer. The other takes the theme
 * named after the game plus "ColorSafe" and measures its colours against each other under several
 * kinds of vision. Both load through the same helper, so an error logged while loading fails them
 * too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "framework/ThemesCollection.h"
#include "platform/Log.h"
#include "platform/SpriteCatalog.h"
#include "support/ColorMetrics.h"

namespace brickyard {
namespace {

// Each game with the number of colour indices its bricks use (the rings game paints
// every colour in play from spriteColors and needs all eight).
const struct {
    const char* game;
    // A lower bound for both spriteColors and labelColors; longer lists pass.
    std::size_t colours;
} kGames[] = {
    {"NumberLines", 13}, {"NumberLinesHex", 13}, {"Get11", 13},      {"Block1010", 6},
    {"Make10", 10},      {"Merged", 13},         {"Bricks2048", 13}, {"Rings", 8},
};

using test::ColorMetrics;
using Vision = ColorMetrics::Vision;

double Contrast(const Color& a, const Color& b) {
    return ColorMetrics::ContrastRatio(a, b);
}

// Bricks of a colour-only game (1010, rings) are told apart by colour alone; a CIE76
// difference of 20 is far beyond "just noticeable" (about 2.3) for neighbouring tiles.
constexpr double kDistinguishable = 20.0;
// A contrast ratio, the WCAG AA minimum for normal-size text.
constexpr double kReadable = 4.5;

// The capture has to exist before Load runs, or errors logged during loading would be missed. The
// check is not fatal, so the caller still gets the collection and can report more.
ThemesCollection LoadQuietly(const std::string& game) {
    LogCapture log;
    auto collection = ThemesCollection::Load(game);
    EXPECT_TRUE(log.Errors().empty())
        << game << ": " << (log.Errors().empty() ? "" : log.Errors().front());
    return collection;
}

// The result points into the collection and is valid only while that collection lives; null means
// no theme has the name.
const ThemePreset* Find(const ThemesCollection& collection, const std::string& name) {
    for (const auto& theme : collection.themes) {
        if (theme.name == name) return &theme;
    }
    return nullptr;
}

TEST(AuthoredThemesTest, EveryGameHasItsCollectionOfThemes) {
    // Declared outside the loop, so a name used by two different games fails as well.
    std::set<std::string> names;
    for (const auto& entry : kGames) {
        const std::string game = entry.game;
        const auto collection = LoadQuietly(game);
        // Fatal, because front() on an empty list is undefined.
        ASSERT_FALSE(collection.themes.empty()) << game;
        EXPECT_TRUE(collection.themes.front().IsFree()) << game << ": the default theme is free";

        // Set by whichever theme qualifies; a game needs at least one theme for each flag, and one
        // theme may set several.
        bool byCoins = false;
        bool byAds = false;
        bool pictures = false;
        bool dark = false;
        for (const auto& theme : collection.themes) {
            const std::string where = game + "/" + theme.name;
            EXPECT_TRUE(names.insert(theme.name).second)
                << where << ": theme names are item names, so unique";
            // A search limited to position 0 can match only there, which makes this a starts-with
            // test.
            EXPECT_EQ(theme.name.rfind(game, 0), 0u) << where << ": named after its game";
            EXPECT_GE(theme.spriteColors.size(), entry.colours) << where;
            EXPECT_GE(theme.labelColors.size(), entry.colours) << where;
            EXPECT_FALSE(theme.buttonColors.empty()) << where;
            EXPECT_GE(Contrast(theme.text, theme.backgroundColor), kReadable)
                << where << ": general text";
            byCoins |= !theme.IsFree() && theme.price.type == PriceType::Coins;
            byAds |= !theme.IsFree() && theme.price.type == PriceType::Ads;
            // Both colours must be dark in the same theme; a dark background around a light field
            // does not count.
            dark |= ColorMetrics::RelativeLuminance(theme.backgroundColor) < 0.02 &&
                    ColorMetrics::RelativeLuminance(theme.fieldColor) < 0.05;
            if (theme.label.labelType == LabelType::Sprite) {
                pictures = true;
                // Fatal because the loop below indexes 0 to 12. The 13 pictures are required even
                // where a game uses fewer colours, such as Block1010 with 6.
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
    for (const auto& entry : kGames) {
        const std::string game = entry.game;
        const auto collection = LoadQuietly(game);
        const ThemePreset* theme = Find(collection, game + "ColorSafe");
        ASSERT_NE(theme, nullptr) << game;
        EXPECT_TRUE(theme->IsFree()) << game << ": an accessibility setting costs nothing";

        // Every body against every other body and against an empty cell.
        std::vector<Color> bodies = theme->spriteColors;
        // With the empty cell as one more body, 13 brick colours give 14 bodies and 91 pairs for
        // each vision.
        bodies.push_back(theme->emptyColor);
        for (Vision vision : ColorMetrics::kVisions) {
            for (std::size_t i = 0; i < bodies.size(); ++i) {
                for (std::size_t j = i + 1; j < bodies.size(); ++j) {
                    EXPECT_GE(ColorMetrics::Difference(bodies[i], bodies[j], vision),
                              kDistinguishable)
                        << game << ", " << ColorMetrics::Name(vision) << ": " << bodies[i].ToHex()
                        << " vs " << bodies[j].ToHex();
                }
            }
        }
        // Every number on the body it is drawn on (both lists clamp their index).
        const auto count = static_cast<std::int32_t>(
            std::max(theme->labelColors.size(), theme->spriteColors.size()));
        // Runs to the end of the longer list: with 15 labels and 13 bodies, labels 13 and 14 are
        // checked on body 12.
        for (std::int32_t i = 0; i < count; ++i) {
            EXPECT_GE(Contrast(theme->LabelColor(i), theme->SpriteColor(i)), kReadable)
                << game << ", colour index " << i;
        }
        EXPECT_GE(Contrast(theme->text, theme->backgroundColor), kReadable) << game;
        EXPECT_GE(Contrast(theme->text, theme->emptyColor), kReadable) << game;
    }
}

}  // namespace
}  // namespace brickyard
