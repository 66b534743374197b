#include <gtest/gtest.h>

#include "framework/GameState.h"
#include "framework/UserProgress.h"
#include "framework/support/ProgressFixture.h"
#include "platform/Text.h"
#include "shell/CoinsCounter.h"
#include "shell/ScoreCounter.h"
#include "shell/TopScoreCounter.h"
#include "support/SceneFixture.h"

namespace brickyard {
namespace {

class CountersTest : public test::SceneFixture, public test::FreshProgress {
protected:
    // The text is added before the counter, which shares its object and writes to it.
    template <class Counter>
    Text& Make(const char* name) {
        GameObject& object = scene->CreateGameObject(name);
        Text& text = object.AddComponent<Text>();
        object.AddComponent<Counter>();
        return text;
    }
    static UserProgress& Progress() { return UserProgress::Current(); }
};

TEST_F(CountersTest, CoinsFollowTheProgress) {
    Progress().SetCoins(7);
    Text& coins = Make<CoinsCounter>("Coins");
    Frames(1);
    EXPECT_EQ(coins.text, "7");
    Progress().SetCoins(8);
    EXPECT_EQ(coins.text, "8");
}

TEST_F(CountersTest, ScoresFollowTheShownGameAndItsRecord) {
    auto lines = std::make_shared<GameState>();
    // Going from 40 down to 12 separates the two values: the current score drops while the record
    // stays at 40.
    lines->SetScore(40);
    lines->SetScore(12);
    Progress().SetGameState("NumberLines", lines);
    auto other = std::make_shared<GameState>();
    other->SetScore(5);
    Progress().SetGameState("Get11", other);
    Progress().SetCurrentGameId("NumberLines");

    Text& score = Make<ScoreCounter>("Score");
    Text& best = Make<TopScoreCounter>("Best");
    Frames(1);
    EXPECT_EQ(score.text, "12");
    EXPECT_EQ(best.text, "40");

    // Passing the old record of 40 must move both texts to 44.
    lines->SetScore(44);
    EXPECT_EQ(score.text, "44");
    EXPECT_EQ(best.text, "44");

    Progress().SetCurrentGameId("Get11");
    EXPECT_EQ(score.text, "5");
    lines->SetScore(100);  // no longer watched
    EXPECT_EQ(score.text, "5");
    EXPECT_EQ(best.text, "5");
}

// A locked game is never stored: the header must not keep the numbers of the game shown
// before it.
TEST_F(CountersTest, AGameWithNoRecordShowsNoScores) {
    auto lines = std::make_shared<GameState>();
    lines->SetScore(40);
    Progress().SetGameState("NumberLines", lines);
    Progress().SetCurrentGameId("NumberLines");
    Text& score = Make<ScoreCounter>("Score");
    Text& best = Make<TopScoreCounter>("Best");
    Frames(1);
    ASSERT_EQ(score.text, "40");

    Progress().SetCurrentGameId("Make10");
    EXPECT_EQ(score.text, "");
    EXPECT_EQ(best.text, "");
    lines->SetScore(50);  // no longer watched
    EXPECT_EQ(score.text, "");

    Progress().SetCurrentGameId("NumberLines");
    EXPECT_EQ(score.text, "50");
    EXPECT_EQ(best.text, "50");
}

}  // namespace
}  // namespace brickyard
