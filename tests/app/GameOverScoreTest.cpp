// The game-over panel's score, best and new-best mark, on the app's screen in this process.
#include <gtest/gtest.h>

#include "app/support/InProcessDriver.h"
#include "framework/BaseGameController.h"
#include "framework/GameState.h"
#include "platform/Text.h"
#include "shell/GameSelector.h"

namespace brickyard {
namespace {

struct Case {
    const char* name;
    int startScore, startBest;  // the stored game resumed
    int finalScore;             // where it is lost
    const char* score;
    const char* best;
    bool newBest;
};

class GameOverScoreTest : public test::InProcessDriver, public ::testing::WithParamInterface<Case> {
protected:
    void Resume(int score, int best) {
        std::vector<int> field(81, 0);
        field[0] = 2;
        Launch("NumberLines", 0,
               {{"score", score},
                {"topScore", best},
                {"field", field},
                {"nextBricks", {1, 2, 1}},
                {"fieldSaves", Json::array()},
                {"isGameOver", false},
                {"themeId", ""}});
    }
    GameState& Record() { return *UserProgress::Current().GetGameState(game); }
    void Lose() {
        app->scene()
            .Find("GameSelector")
            ->GetComponent<GameSelector>()
            ->Controller()
            ->GetComponent<BaseGameController<>>()
            ->GameOver.Raise();
    }
    std::string PanelText(const std::string& part) {
        return app->scene().Find("Canvas/GameOver/Numbers/" + part)->GetComponent<Text>()->text;
    }
};

TEST_P(GameOverScoreTest, ThePanelShowsTheLostGamesScoreAndBest) {
    const Case& c = GetParam();
    Resume(c.startScore, c.startBest);
    Record().SetScore(c.finalScore);
    Lose();
    ASSERT_TRUE(Shown("Canvas/GameOver"));
    EXPECT_EQ(PanelText("Score"), c.score);
    EXPECT_EQ(PanelText("Best"), c.best);
    EXPECT_EQ(Shown("Canvas/GameOver/Numbers/NewBest"), c.newBest);
    EXPECT_EQ(PanelText("NewBest"), "New best!");

    // The record a new game takes over changes nothing the panel says while it is up.
    Record().Reset();
    Record().SetScore(0);
    Ask({{"cmd", "frames"}, {"n", 2}});
    EXPECT_EQ(PanelText("Score"), c.score);
    EXPECT_EQ(PanelText("Best"), c.best);
    EXPECT_EQ(Shown("Canvas/GameOver/Numbers/NewBest"), c.newBest);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, GameOverScoreTest,
    ::testing::Values(Case{"BelowTheBest", 10, 40, 20, "Score 20", "Best 40", false},
                      Case{"EqualToTheBest", 10, 40, 40, "Score 40", "Best 40", false},
                      Case{"ANewBest", 10, 40, 55, "Score 55", "Best 55", true},
                      // Resumed after passing the best earlier in the same game.
                      Case{"ResumedHoldingTheBest", 40, 40, 40, "Score 40", "Best 40", true},
                      // A best passed and then undone is not this score's.
                      Case{"BestUndone", 60, 60, 45, "Score 45", "Best 60", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brickyard
