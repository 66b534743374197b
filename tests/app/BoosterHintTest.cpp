// The line that says what an armed booster waits for, and Undo before any move, on the
// app's screen driven by the headless driver's commands.
#include <gtest/gtest.h>

#include <set>

#include "app/GameCatalog.h"
#include "app/support/InProcessDriver.h"
#include "framework/GamePresetsList.h"
#include "framework/GameState.h"
#include "platform/Image.h"
#include "shell/BoosterButton.h"

namespace brickyard {
namespace {

class BoosterHintTest : public test::InProcessDriver {
protected:
    // Every booster line of the shown game, in button order.
    std::vector<BoosterConfig> Configs() {
        const auto presets = GamePresetsList::Load();
        EXPECT_TRUE(presets);
        for (const GamePreset& preset : presets->presets) {
            if (preset.name == game) return preset.BoosterConfigs();
        }
        ADD_FAILURE() << game << " has no preset";
        return {};
    }
    // A move to take back, so that Undo has something to act on.
    void PushUndoPoint() { UserProgress::Current().GetGameState(game)->SaveGameState(); }
    static std::string Button(std::size_t index) {
        return "Canvas/Boosters/" + std::to_string(index);
    }
    // Arming asks for an interstitial, which now and then shows over the screen after
    // its loading cover.
    void CloseInterstitial() {
        for (int i = 0; i < 20 && Shown("AdsManager/Loading"); ++i)
            Ask({{"cmd", "advance"}, {"seconds", 0.25}});
        if (Shown("AdNetwork/Interstitial")) Ask(TapObject("AdNetwork/Interstitial/Close"));
    }
    const BoosterButton& ButtonOf(std::size_t index) {
        return *app->scene().Find(Button(index))->GetComponent<BoosterButton>();
    }
};

// One row per game; every booster of its row in turn.
class EveryGameHint : public BoosterHintTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryGameHint, ArmedBoosterSaysWhatToTapUntilCancelled) {
    Launch(GetParam());
    PushUndoPoint();
    const std::vector<BoosterConfig> configs = Configs();
    ASSERT_FALSE(configs.empty());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < configs.size(); ++i) {
        const BoosterPreset& preset = *configs[i].booster;
        const std::string expected = configs[i].hint.empty() ? preset.Hint : configs[i].hint;
        ASSERT_FALSE(expected.empty()) << preset.name;
        EXPECT_TRUE(seen.insert(expected).second) << preset.name << " says what another says";

        Ask(TapObject(Button(i)));
        CloseInterstitial();
        Json state = State();
        ASSERT_FALSE(state["armed"].is_null()) << preset.name;
        EXPECT_EQ(state.value("hint", ""), expected) << preset.name;
        EXPECT_TRUE(Shown("Canvas/BoosterHint/Line")) << preset.name;

        // The blocker's centre lies under the lifted board: cancel at the header's top.
        Ask({{"cmd", "tap"}, {"x", 360}, {"y", 1250}});
        state = State();
        EXPECT_TRUE(state["armed"].is_null()) << preset.name;
        EXPECT_FALSE(state.contains("hint")) << preset.name;
        EXPECT_FALSE(Shown("Canvas/BoosterHint/Line")) << preset.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Games, EveryGameHint, ::testing::ValuesIn(GameCatalog::Ids()),
                         [](const auto& info) { return info.param; });

TEST_F(BoosterHintTest, RingsSaysWhatItsOwnBoostersDo) {
    Launch("Rings");
    const std::vector<BoosterConfig> configs = Configs();
    for (std::size_t i = 0; i < configs.size(); ++i) {
        if (configs[i].booster->Type != BoosterType::Explosion) continue;
        Ask(TapObject(Button(i)));
        // Its explosion clears the middle cell wherever the tap lands, not the tapped one.
        EXPECT_EQ(State().value("hint", ""), "Tap the board to clear its middle cell");
        return;
    }
    FAIL() << "Rings offers no explosion";
}

TEST_F(BoosterHintTest, UsedBoosterHidesTheLine) {
    Launch("NumberLines");
    Ask(TapObject(Button(1)));  // ClearBrick
    ASSERT_EQ(State().value("hint", ""), "Tap a brick to remove it");
    // The bottom-left brick of the seeded board.
    const Json board = State()["board"];
    int x = 0, y = 0;
    for (int row = 0; row < static_cast<int>(board.size()); ++row) {
        for (int col = 0; col < static_cast<int>(board[row].size()); ++col) {
            if (!board[row][col].is_null()) {
                x = col;
                y = static_cast<int>(board.size()) - 1 - row;
            }
        }
    }
    Ask(TapCell(x, y));
    Ask({{"cmd", "settle"}});
    const Json state = State();
    EXPECT_EQ(state["boosters"]["ClearBrick"], 0);
    EXPECT_TRUE(state["armed"].is_null());
    EXPECT_FALSE(state.contains("hint"));
}

TEST_F(BoosterHintTest, UndoOnAFreshGameIsNotArmedAndSaysSo) {
    Launch("NumberLines");
    Ask({{"cmd", "frames"}, {"n", 1}});
    EXPECT_FALSE(ButtonOf(0).IsUsable());
    EXPECT_LT(ButtonOf(0).icon->color.a, 1.0f);

    Ask(TapObject(Button(0)));
    Json state = State();
    EXPECT_TRUE(state["armed"].is_null());
    EXPECT_EQ(state.value("hint", ""), "Nothing to undo yet");
    EXPECT_EQ(state["boosters"]["Undo"], 3);
    EXPECT_FALSE(Shown("Canvas/BoostersBlocker"));
    EXPECT_FALSE(ButtonOf(0).IsHighlighted());
    EXPECT_EQ(state["timeScale"], 1);

    // Only for a moment.
    Ask({{"cmd", "advance"}, {"seconds", 2.5}});
    EXPECT_FALSE(State().contains("hint"));
    EXPECT_EQ(State()["boosters"]["Undo"], 3);
}

// A purchase arms what it bought, unless there is nothing for it to act on yet.
TEST_F(BoosterHintTest, AnUndoBoughtBeforeAnyMoveIsHeldNotArmed) {
    Launch("NumberLines", 100);
    UserProgress::Current().RemoveAllItemPurchase("NumberLinesUndo");
    UserProgress::Current().Save();
    Ask({{"cmd", "frames"}, {"n", 1}});
    Ask(TapObject(Button(0)));
    Ask({{"cmd", "advance"}, {"seconds", 2.1}});  // the panel's second, then the button's
    Ask(TapObject("Canvas/BoostersPanel/Content/Monetize/Buy"));
    const Json state = State();
    EXPECT_EQ(state["boosters"]["Undo"], 3);
    EXPECT_TRUE(state["armed"].is_null());
    EXPECT_EQ(state.value("hint", ""), "Nothing to undo yet");
    EXPECT_FALSE(ButtonOf(0).IsHighlighted());
    EXPECT_FALSE(Shown("Canvas/BoostersBlocker"));
    EXPECT_EQ(state["timeScale"], 1);
}

TEST_F(BoosterHintTest, UndoAfterAMoveIsArmed) {
    Launch("NumberLines");
    PushUndoPoint();
    Ask({{"cmd", "frames"}, {"n", 1}});
    EXPECT_TRUE(ButtonOf(0).IsUsable());
    EXPECT_EQ(ButtonOf(0).icon->color.a, 1.0f);

    Ask(TapObject(Button(0)));
    const Json state = State();
    EXPECT_EQ(state["armed"], "Undo");
    EXPECT_EQ(state.value("hint", ""), "Tap the board to undo the last move");
    EXPECT_TRUE(ButtonOf(0).IsHighlighted());
}

}  // namespace
}  // namespace brickyard
