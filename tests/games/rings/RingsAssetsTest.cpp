// What the rings game's authored data must hold for it to play as designed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "framework/GamePresetsList.h"
#include "framework/ThemesCollection.h"
#include "framework/support/ProgressFixture.h"
#include "games/rings/RingsScene.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace brickyard {
namespace {

// Templates are registered globally, so the destructor clears them and a registration made by one
// test cannot reach the next.
class RingsAssetsTest : public test::ProgressFixture {
protected:
    ~RingsAssetsTest() override { Resources::ClearTemplates(); }
};

TEST_F(RingsAssetsTest, TheAuthoredValuesBringEveryColourIntoPlayWithAWeightEach) {
    // The capture has to exist before LoadLayout runs, or errors logged while loading would be
    // missed.
    LogCapture log;
    const RingsLayout layout = RingsScene::LoadLayout();
    EXPECT_TRUE(log.Errors().empty()) << "the asset is used, not the built-in values";
    EXPECT_EQ(layout.columns, 3);
    EXPECT_EQ(layout.rows, 3);
    EXPECT_EQ(layout.startColorsCount, 3);
    EXPECT_EQ(layout.colorsCount, 8);
    // With 8 colours and 3 at the start, 8 - 3 = 5 thresholds are needed. This is an ASSERT
    // because front() and back() below must not be called on an empty list.
    ASSERT_EQ(layout.scoresForUpgrade.size(), 5u)
        << "one threshold per colour beyond the first three";
    // Ascending order, in which equal neighbours pass, lets the checks on the first and last entry
    // bound every threshold to 20 through 1000.
    EXPECT_TRUE(std::is_sorted(layout.scoresForUpgrade.begin(), layout.scoresForUpgrade.end()));
    EXPECT_GE(layout.scoresForUpgrade.front(), 20);
    EXPECT_LE(layout.scoresForUpgrade.back(), 1000);
    // Spare weights beyond the colour count are allowed, but the loop holds them to the same rule:
    // above zero.
    EXPECT_GE(layout.colorsProbabilities.size(), static_cast<std::size_t>(layout.colorsCount));
    for (const float weight : layout.colorsProbabilities) EXPECT_GT(weight, 0.0f);
    EXPECT_GE(layout.coinProbability, 0.0f);
    EXPECT_LE(layout.coinProbability, 1.0f);
    EXPECT_GE(layout.verticalOffset, layout.cellSize * 0.5f) << "about a cell above the finger";
    // The set's top edge is half a cell above its centre, and the board's bottom edge is 3 * 0.5 =
    // 1.5 cells below its own. The set's centre must therefore lie more than two cells below the
    // board's centre.
    EXPECT_LT(layout.nextRingPosition.y + layout.cellSize * 0.5f,
              layout.fieldPosition.y - layout.cellSize * static_cast<float>(layout.rows) * 0.5f)
        << "the waiting set rests under the board";
}

TEST_F(RingsAssetsTest, EveryRingsThemeHasAColourForEveryColourInPlay) {
    const RingsLayout layout = RingsScene::LoadLayout();
    const ThemesCollection collection = ThemesCollection::Load(RingsScene::kGameId);
    ASSERT_FALSE(collection.themes.empty());
    for (const ThemePreset& theme : collection.themes) {
        // A colour number is used directly as an index into spriteColors, so 8 colours need
        // entries 0 through 7. Longer lists are fine.
        EXPECT_GE(theme.spriteColors.size(), static_cast<std::size_t>(layout.colorsCount))
            << theme.name;
    }
}

TEST_F(RingsAssetsTest, ThePresetOffersEveryBoosterButTheNumberOneAndASupportedLastChance) {
    // The builder can be empty because this test reads preset data and builds no scene.
    Resources::RegisterTemplate(RingsScene::kTemplate, [](GameObject&) {});
    const auto list = GamePresetsList::Load();
    ASSERT_TRUE(list.has_value());
    const auto index = list->IndexOf(RingsScene::kGameId);
    // A negative index must stop the test here, since the cast below would turn it into a huge
    // position.
    ASSERT_GE(index, 0);
    const GamePreset& preset = list->presets[static_cast<std::size_t>(index)];
    std::set<BoosterType> kinds;
    for (const auto& config : preset.BoosterConfigs()) {
        ASSERT_NE(config.booster, nullptr);
        EXPECT_GE(config.startCount, 1) << config.boosterName;
        kinds.insert(config.booster->Type);
    }
    // Comparing whole sets fails on a missing kind as well as on an extra one, which is how the
    // numbers booster is kept out. Two configs of the same kind would collapse into one entry.
    const std::set<BoosterType> expected = {BoosterType::Undo,
                                            BoosterType::ClearBrick,
                                            BoosterType::Explosion,
                                            BoosterType::RemoveFigure,
                                            BoosterType::ClearHorizontalLine,
                                            BoosterType::ClearVerticalLine};
    EXPECT_EQ(kinds, expected);
    // The numbers kind is not supported here and would leave a full board after the
    // player watched an advertisement for it.
    EXPECT_NE(preset.lastChance.LastChanceType, LastChanceType::Numbers);
}

}  // namespace
}  // namespace brickyard
