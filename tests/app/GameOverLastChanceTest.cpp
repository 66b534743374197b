/*
 * Runs the complete app inside the test process and raises the game-over event by hand, so that
 * the last-chance offer can be followed from the panel through the advertisement to the change on
 * the board. The fixture writes a saved game and a services file first, then builds the app on
 * them and runs frames until the advertisements are loaded. Time, process state and the ads
 * manager are static and shared between tests, so they are reset before the app is built and again
 * when it is torn down.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/DataDirectory.h"
#include "app/GameApp.h"
#include "app/GameHost.h"
#include "app/StateReport.h"
#include "app/support/DriverSession.h"
#include "framework/BaseGameController.h"
#include "framework/ProcessState.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "services/AdsManager.h"
#include "shell/GameOverAds.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

// The whole app in this process, on quiet ad services, showing a full hexagonal board.
class GameOverLastChanceTest : public ::testing::Test {
protected:
    static constexpr int kColumns = 7, kRows = 8;

    GameOverLastChanceTest() {
        Time::Reset();
        ProcessState::Reset();
        AdsManager::Reset();
        std::vector<int> field;
        // Column by column, 7 * 8 = 56 values, with no two equal ones next to each other along x
        // or y.
        for (int x = 0; x < kColumns; ++x) {
            for (int y = 0; y < kRows; ++y) field.push_back(2 << ((x + 2 * y) % 5));
        }
        const Json record = {{"score", 10},
                             {"topScore", 10},
                             {"field", field},
                             {"nextBricks", {1, 1, 1}},
                             {"fieldSaves", Json::array()},
                             {"isGameOver", false}};
        // The saved game and the services file must both be on disk before the app is constructed
        // below, since it is given only their locations.
        PreferenceStore(DataDirectory::PreferenceFile(dir.Path()))
            .SetString("NumberLinesHex", record.dump());
        std::ofstream(dir / "services.json") << test::QuietServices().dump();
        GameApp::Options options;
        options.dataDir = dir.Path();
        options.seed = 2;
        options.game = "NumberLinesHex";
        options.services = dir / "services.json";
        app = std::make_unique<GameApp>(options);
        Frames(75);  // both ad services started, every format loaded
    }
    ~GameOverLastChanceTest() override {
        AdsManager::Reset();
        app.reset();
        ProcessState::Reset();
        Time::Reset();
    }

    void Frames(int n) {
        // Fixed steps of a sixtieth of a second: 75 frames are 1.25 seconds and 80 are about 1.33.
        for (int i = 0; i < n; ++i) app->Frame(1.0 / 60.0);
    }
    // Looked up on every call, so the reference is right after a scene reload too. Do not keep one
    // across a reload.
    GameHost& Host() { return *app->scene().Find("GameHost")->GetComponent<GameHost>(); }
    BaseGameController<>& Controller() {
        return *Host().Controller()->GetComponent<BaseGameController<>>();
    }
    Json State() { return StateReport::Build(app->scene()); }

    test::TempDir dir;
    std::unique_ptr<GameApp> app;
};

TEST_F(GameOverLastChanceTest, AWatchedOfferClearsThePresetsRowsThroughThePanel) {
    Host().Preset("NumberLinesHex")->lastChance = {LastChanceType::LinesHorizontal, 4, 2};
    Controller().GameOver.Raise();
    const Json offer = State();
    EXPECT_EQ(offer["panels"][0], "GameOver");
    EXPECT_EQ(offer["panels"][1], "LastChance");
    GameOverAds::Instance()->OnWatchAdsClick();
    Frames(80);  // the rewarded advertisement plays for a second and pays
    const Json state = State();
    EXPECT_EQ(state["panels"], Json::array({"Banner"}));
    // Row y is at index 7 - y, so the cleared rows 3 and 4 are found at 4 and 3.
    const Json& board = state["board"];  // top row first
    ASSERT_EQ(board.size(), static_cast<std::size_t>(kRows));
    for (int y = 0; y < kRows; ++y) {
        const bool cleared = y == 3 || y == 4;
        for (const Json& cell : board[static_cast<std::size_t>(kRows - 1 - y)]) {
            EXPECT_EQ(cell.is_null(), cleared) << "row " << y;
        }
    }
}

// The offer is skipped and a new game begun before the reward arrives. The board is compared two
// frames later, so a delayed clearing would show as well.
TEST_F(GameOverLastChanceTest, ALateRewardAfterANewGameLeavesTheFreshBoardAlone) {
    Controller().GameOver.Raise();
    GameOverAds::Instance()->Skip();
    Host().NewGame();
    Frames(2);
    const Json before = State()["board"];
    GameOverAds::Instance()->GiveReward();
    Frames(2);
    EXPECT_EQ(State()["board"], before);
}

TEST_F(GameOverLastChanceTest, AReloadMakesNoSecondManagerAndOneRewardGivesOneLastChance) {
    AdsManager* manager = AdsManager::Instance();
    manager->counter = 3;
    app->scene().LoadScene(GameApp::kMainScene);
    Frames(2);
    EXPECT_EQ(AdsManager::Instance(), manager);
    // The counter shows that the manager was also not set up afresh by the reload.
    EXPECT_EQ(manager->counter, 3);
    int lastChances = 0;
    GameOverAds::Instance()->LastChanceComplete.Subscribe([&] { ++lastChances; });
    Controller().GameOver.Raise();
    GameOverAds::Instance()->OnWatchAdsClick();
    Frames(80);
    EXPECT_EQ(lastChances, 1);
}

}  // namespace
}  // namespace brickyard
