// The header's counters as a player reads them while flipping between games.
#include <gtest/gtest.h>

#include "app/DataDirectory.h"
#include "app/support/AppSession.h"
#include "framework/UserProgress.h"
#include "platform/PreferenceStore.h"

namespace brickyard {
namespace {

class ScreenHeaderTest : public test::AppSession {
protected:
    // A merged game with a score, shown first.
    void LaunchOnAScoredGame() {
        PreferenceStore store(DataDirectory::PreferenceFile(dir.Path()));
        store.SetString("Merged",
                        R"({"score":12,"topScore":40,"field":[0,1,0,0,0,0,1,0,0,0,0,0,0,0,0,)"
                        R"(0,0,0,0,0,0,0,0,0,0],"nextBricks":[1,4],"fieldSaves":[],)"
                        R"("isGameOver":false,"themeId":""})");
        Launch("Merged");
        Frames(3);
    }
};

// Make10 and Bricks2048, either side of the merged game, are locked and never stored.
TEST_F(ScreenHeaderTest, ALockedGameShowsNoneOfTheLastGamesScores) {
    LaunchOnAScoredGame();
    ASSERT_EQ(TextOf("Canvas/Header/Score"), "12");
    ASSERT_EQ(TextOf("Canvas/Header/Best"), "40");
    for (const int direction : {+1, -1}) {
        Host().Flip(direction);
        Frames(3);
        const std::string shown = Host().ShownGame();
        ASSERT_FALSE(UserProgress::Current().IsItemPurchased(shown));
        EXPECT_EQ(TextOf("Canvas/Header/Score"), "") << shown;
        EXPECT_EQ(TextOf("Canvas/Header/Best"), "") << shown;
        Host().Flip(direction == +1 ? -1 : +1);  // back on the merged game
        Frames(3);
        EXPECT_EQ(TextOf("Canvas/Header/Score"), "12");
        EXPECT_EQ(TextOf("Canvas/Header/Best"), "40");
    }
}

}  // namespace
}  // namespace brickyard
