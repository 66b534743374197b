#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/FocusRingColors.h"
#include "framework/HexColor.h"
#include "framework/ThemesCollection.h"
#include "platform/Log.h"
#include "support/ColorMetrics.h"

// Every theme of every game is read by every player: text on what it stands on, the
// pictures and pieces on their ground, and the brick colours a game shows at once apart
// from each other, for normal vision and, in the colour-safe themes, for dichromats too.
namespace brickyard {
namespace {

using test::ColorMetrics;
using Vision = ColorMetrics::Vision;

// WCAG 2: normal text, and graphics a player must make out.
constexpr double kText = 4.5;
constexpr double kGraphic = 3.0;
// A CIE76 difference two tiles on one board must keep (about four times "just noticeable").
constexpr double kApart = 10.0;

enum class Pieces {
    Numbered,    // a number (or picture) on every brick tells it from an empty cell
    ColourOnly,  // the colour alone marks a taken cell and tells the pieces apart
};

struct Game {
    const char* id;
    std::size_t colours;  // colour indices its bricks (or rings) can show at once
    Pieces pieces;
    // The index of the button colour a game writes text in on the background, or -1.
    std::int32_t buttonText = -1;
};

const Game kGames[] = {
    {"NumberLines", 13, Pieces::Numbered},
    {"NumberLinesHex", 13, Pieces::Numbered},
    {"Get11", 13, Pieces::Numbered},
    {"Block1010", 6, Pieces::ColourOnly},
    // A sum over its line's limit, bold and larger, in the second button colour.
    {"Make10", 10, Pieces::Numbered, 1},
    {"Merged", 13, Pieces::Numbered},
    {"Bricks2048", 13, Pieces::Numbered},
    {"Rings", 8, Pieces::ColourOnly},
};

std::string Hex(const Color& color) {
    return HexColor::ToText(color);
}

void PrintTo(const Game& game, std::ostream* out) {
    *out << game.id;
}

class ThemeContrastTest : public ::testing::TestWithParam<Game> {
protected:
    // Calls `check` with every theme of the game, the words that name it and whether it is
    // the game's default theme.
    static void EachTheme(
        const std::function<void(const ThemePreset&, const std::string&, bool isDefault)>& check) {
        const Game& game = GetParam();
        LogCapture log;
        const ThemesCollection collection = ThemesCollection::Load(game.id);
        ASSERT_TRUE(log.Errors().empty()) << game.id << ": " << log.Errors().front();
        ASSERT_FALSE(collection.themes.empty()) << game.id;
        for (const ThemePreset& theme : collection.themes) {
            ASSERT_GE(theme.spriteColors.size(), game.colours) << game.id << "/" << theme.name;
            check(theme, std::string(game.id) + "/" + theme.name,
                  &theme == &collection.themes.front());
        }
    }

    static bool IsColourSafe(const ThemePreset& theme) {
        return theme.name == std::string(GetParam().id) + "ColorSafe";
    }

    // The colour-safe theme holds for every dichromacy; the default theme, the one every
    // new player meets, for the red-green ones that one man in twelve has.
    static bool HoldsFor(const ThemePreset& theme, bool isDefault, Vision vision) {
        if (vision == Vision::Normal || IsColourSafe(theme)) return true;
        return isDefault && vision != Vision::Tritanopia;
    }

    static void ExpectContrast(const Color& front, const Color& back, double least,
                               const std::string& what) {
        const double ratio = ColorMetrics::ContrastRatio(front, back);
        EXPECT_GE(ratio, least) << what << ": " << Hex(front) << " on " << Hex(back)
                                << " has a contrast of " << ratio << ":1, less than " << least
                                << ":1";
    }
};

TEST_P(ThemeContrastTest, TextReadsOnTheBackground) {
    // The header's counters, the game's own lines and the header icons (drawn in the text
    // colour) all stand on the screen's background.
    EachTheme([](const ThemePreset& theme, const std::string& where, bool) {
        ExpectContrast(theme.text, theme.backgroundColor, kText, where + ", general text");
    });
}

TEST_P(ThemeContrastTest, PriceReadsOnItsThemeTile) {
    // The theme panel shows a theme not owned yet as its board colour with the price (and
    // the advertisement mark) in the theme's text colour.
    EachTheme([](const ThemePreset& theme, const std::string& where, bool) {
        if (theme.IsFree()) return;
        ExpectContrast(theme.text, theme.fieldColor, kText, where + ", the price on its tile");
    });
}

TEST_P(ThemeContrastTest, ButtonColouredTextReadsOnTheBackground) {
    const std::int32_t index = GetParam().buttonText;
    if (index < 0) GTEST_SKIP() << "it writes no text in a button colour";
    // Bold and a quarter larger than the sums beside it: large text.
    EachTheme([index](const ThemePreset& theme, const std::string& where, bool) {
        ExpectContrast(theme.ButtonColor(index), theme.backgroundColor, kGraphic,
                       where + ", text in button colour " + std::to_string(index));
    });
}

TEST_P(ThemeContrastTest, NumbersAndPicturesReadOnTheirPieces) {
    EachTheme([](const ThemePreset& theme, const std::string& where, bool) {
        const bool pictures = theme.label.labelType == LabelType::Sprite;
        // Colour-only pieces carry no number, but a picture theme marks them with its
        // pictures.
        if (!pictures && GetParam().pieces == Pieces::ColourOnly) return;
        for (std::size_t i = 0; i < GetParam().colours; ++i) {
            const auto index = static_cast<std::int32_t>(i);
            ExpectContrast(theme.LabelColor(index), theme.SpriteColor(index),
                           pictures ? kGraphic : kText,
                           where + ", the " + (pictures ? "picture" : "number") +
                               " of colour index " + std::to_string(i));
        }
    });
}

TEST_P(ThemeContrastTest, ColourOnlyPiecesStandOutFromTheirGround) {
    if (GetParam().pieces != Pieces::ColourOnly) GTEST_SKIP() << "its bricks carry numbers";
    // On the board a piece stands on its empty cell; while it waits, on the background.
    EachTheme([](const ThemePreset& theme, const std::string& where, bool) {
        for (std::size_t i = 0; i < GetParam().colours; ++i) {
            const auto index = static_cast<std::int32_t>(i);
            const std::string piece = where + ", colour index " + std::to_string(i);
            ExpectContrast(theme.SpriteColor(index), theme.emptyColor, kGraphic,
                           piece + " on an empty cell");
            ExpectContrast(theme.SpriteColor(index), theme.backgroundColor, kGraphic,
                           piece + " waiting on the background");
        }
    });
}

TEST_P(ThemeContrastTest, BrickColoursShownAtOnceLookApart) {
    EachTheme([](const ThemePreset& theme, const std::string& where, bool isDefault) {
        for (Vision vision : ColorMetrics::kVisions) {
            if (!HoldsFor(theme, isDefault, vision)) continue;
            for (std::size_t i = 0; i < GetParam().colours; ++i) {
                for (std::size_t j = i + 1; j < GetParam().colours; ++j) {
                    const Color& a = theme.spriteColors[i];
                    const Color& b = theme.spriteColors[j];
                    const double difference = ColorMetrics::Difference(a, b, vision);
                    EXPECT_GE(difference, kApart)
                        << where << ", " << ColorMetrics::Name(vision) << ": colour indices " << i
                        << " " << Hex(a) << " and " << j << " " << Hex(b)
                        << " are a CIE76 difference of " << difference << " apart";
                }
            }
        }
    });
}

TEST_P(ThemeContrastTest, EveryGameHasAColourSafeTheme) {
    bool found = false;
    EachTheme([&found](const ThemePreset& theme, const std::string&, bool) {
        found |= IsColourSafe(theme);
    });
    EXPECT_TRUE(found) << GetParam().id << " has no theme " << GetParam().id << "ColorSafe";
}

// The keyboard's focus ring: its outer band lies on the board's field, its inner band on
// the cell, and each must stand out from what it lies on.
TEST_P(ThemeContrastTest, TheFocusRingStandsOutFromTheFieldAndTheCell) {
    EachTheme([](const ThemePreset& theme, const std::string& name, bool) {
        const FocusRingColors ring = FocusRingColors::For(theme);
        EXPECT_GE(test::ColorMetrics::ContrastRatio(ring.outer, theme.fieldColor), 3.0) << name;
        EXPECT_GE(test::ColorMetrics::ContrastRatio(ring.inner, theme.emptyColor), 3.0) << name;
        EXPECT_NEAR(FocusRingColors::Contrast(ring.outer, theme.fieldColor),
                    test::ColorMetrics::ContrastRatio(ring.outer, theme.fieldColor), 1e-6)
            << name;
    });
}

INSTANTIATE_TEST_SUITE_P(EveryGame, ThemeContrastTest, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<Game>& info) {
                             return std::string(info.param.id);
                         });

}  // namespace
}  // namespace brickyard
