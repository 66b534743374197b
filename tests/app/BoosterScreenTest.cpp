// The booster row, the purchase panel and the restart as the app's screen has them, in
// this process on quiet ad services.
#include <gtest/gtest.h>

#include <fstream>

#include "app/DataDirectory.h"
#include "app/GameApp.h"
#include "app/StateReport.h"
#include "app/support/DriverSession.h"
#include "framework/BaseGameController.h"
#include "framework/BoostersController.h"
#include "framework/ProcessState.h"
#include "framework/UserProgress.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/InputEvent.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Toggle.h"
#include "services/AdsManager.h"
#include "shell/BoosterButton.h"
#include "shell/GameOverAds.h"
#include "shell/GameSelector.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

// Runs the whole app inside the test process, one simulated frame at a time. A test launches a
// game, taps the screen through real pointer input, and compares the JSON of StateReport with the
// scene's objects and the stored preferences. Launch has to come first, since the other helpers
// reach through app, which is null until then. Progress, ads and time live in process-wide
// objects, so each test starts and ends by resetting them.
class BoosterScreenTest : public ::testing::Test {
protected:
    // The app is not started here, so that each test can choose its game through Launch.
    BoosterScreenTest() {
        Time::Reset();
        ProcessState::Reset();
        AdsManager::Reset();
        std::ofstream(dir / "services.json") << test::QuietServices().dump();
    }
    ~BoosterScreenTest() override {
        AdsManager::Reset();
        // Has to happen before ProcessState and Time are reset, as the app would otherwise still
        // be alive during those resets; the member's own destruction comes only after this body.
        app.reset();
        ProcessState::Reset();
        Time::Reset();
    }

    void Launch(const std::string& game = "NumberLines", const std::string& progress = "") {
        if (!progress.empty())
            PreferenceStore(DataDirectory::PreferenceFile(dir.Path()))
                .SetString(UserProgress::kKey, progress);
        GameApp::Options options;
        options.dataDir = dir.Path();
        options.seed = 3;
        options.game = game;
        options.services = dir / "services.json";
        app = std::make_unique<GameApp>(options);
        Frames(75);  // both ad services started, every format loaded
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(1.0 / 60.0);
    }
    // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole number
    // does not lose one: 2.1 seconds give 126 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    GameSelector& Host() {
        return *app->scene().Find("GameSelector")->GetComponent<GameSelector>();
    }
    // Looked up afresh on each call, because showing or restarting a game can replace the
    // controller object; do not keep the reference across a reload.
    BaseGameController<>& Controller() {
        return *Host().Controller()->GetComponent<BaseGameController<>>();
    }
    Json State() { return StateReport::Build(app->scene()); }
    // Undo is armed only with a move to take back.
    void GiveAMoveToUndo() {
        // Saving the unchanged board adds an undo point without playing a move. The id is fixed,
        // so this helps only tests that show NumberLines.
        UserProgress::Current().GetGameState("NumberLines")->SaveGameState();
        Frames(1);
    }
    GameObject* Find(const std::string& path) { return app->scene().Find(path); }
    // A path that finds nothing also counts as not shown.
    bool Shown(const std::string& path) {
        GameObject* object = Find(path);
        return object && object->activeInHierarchy();
    }
    // The ASSERT macros need a void function and leave only Click, so after a failed check the
    // calling test still runs on.
    void Click(const std::string& path) {
        GameObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->activeInHierarchy()) << path;
        Button* button = object->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->interactable()) << path;
        // A real tap, routed in a frame as the player's is.
        const auto corners = object->rectTransform().GetWorldCorners();
        // Corners 0 and 2 are diagonal opposites, so half their sum is the centre: (0, 0) and
        // (100, 40) give (50, 20).
        TapAt(Camera::main().WorldToScreen((corners[0] + corners[2]) * 0.5f));
    }
    // Both phases are queued before the frame runs, so a single frame handles the whole tap.
    void TapAt(Vec2 point) {
        app->Feed(PointerInput{PointerInput::Phase::Down, point});
        app->Feed(PointerInput{PointerInput::Phase::Up, point});
        Frames(1);
    }
    // The index is a place in the shown game's row, so it means different boosters in different
    // games: ClearBrick is 1 in NumberLines and 2 in Merged.
    BoosterButton& Booster(int index) {
        return *Find("Canvas/Boosters/" + std::to_string(index))->GetComponent<BoosterButton>();
    }
    static bool Has(const Json& state, const char* panel) {
        for (const Json& name : state["panels"]) {
            if (name == panel) return true;
        }
        return false;
    }
    static UserProgress& Progress() { return UserProgress::Current(); }
    // Turns the options toggle on; its buttons start in the next frame.
    void OpenOptions() {
        Find("Canvas/OptionsToggle")->GetComponent<Toggle>()->SetIsOn(true);
        Frames(1);
    }

    test::TempDir dir;
    std::unique_ptr<GameApp> app;
};

TEST_F(BoosterScreenTest, TheRowShowsOneButtonPerBoosterWithTheCountsTheDriverReports) {
    Launch();
    const Json state = State();
    const auto& configs = Host().Preset("NumberLines")->BoosterConfigs();
    // Fatal, because the loop below uses the configs' indices to look up buttons and would
    // dereference a missing one.
    ASSERT_EQ(Host().Boosters().size(), configs.size());
    for (std::size_t i = 0; i < configs.size(); ++i) {
        BoosterButton& button = Booster(static_cast<int>(i));
        EXPECT_EQ(button.Preset()->name, configs[i].booster->name);
        const int count =
            state["boosters"][BoosterButton::PresetRef(button.Preset())->name].get<int>();
        EXPECT_EQ(button.countText->text, std::to_string(count)) << i;
    }
    // The row has a band of its own between the board and the navigation.
    const auto row = Find("Canvas/Boosters")->rectTransform().GetWorldCorners();
    const auto area = Find("Canvas/Game")->rectTransform().GetWorldCorners();
    const auto bar = Find("Canvas/Navigation")->rectTransform().GetWorldCorners();
    // Corner 0 is at the bottom and corner 2 at the top, with y growing upwards. Half a unit of
    // overlap is tolerated: a board bottom at 100 passes with a row top at 100.3.
    EXPECT_GE(area[0].y, row[2].y - 0.5f);
    EXPECT_GE(row[0].y, bar[2].y - 0.5f);
}

TEST_F(BoosterScreenTest, AnEmptyBoosterOpensThePanelWithTimeStoppedAndClosingLetsItRun) {
    Launch();
    Progress().RemoveAllItemPurchase("NumberLinesClearBrick");
    // The item was taken straight out of the progress, so the event is raised by hand to tell the
    // button that its count changed. Item ids are the game's id followed by the booster's name.
    BoostersController::Instance().BoosterUpdated.Raise(*Booster(1).Preset());
    Click("Canvas/Boosters/1");
    Json state = State();
    EXPECT_TRUE(Has(state, "BoostersPanel"));
    EXPECT_EQ(state["timeScale"], 0);
    EXPECT_FALSE(Shown("Canvas/Navigation"));
    EXPECT_FALSE(Shown("Canvas/BoostersPanel/Content/Monetize"));
    // The offers appear about a second after the panel opens, even though the time scale is 0, so
    // that delay must not depend on scaled time.
    Seconds(1.1);
    EXPECT_TRUE(Shown("Canvas/BoostersPanel/Content/Monetize"));
    Click("Canvas/BoostersPanel/Content/Close");
    state = State();
    EXPECT_FALSE(Has(state, "BoostersPanel"));
    EXPECT_EQ(state["timeScale"], 1);
    EXPECT_TRUE(Shown("Canvas/Navigation"));
    // Closing the panel gives nothing away: the count is still the 0 set up above.
    EXPECT_EQ(state["boosters"]["ClearBrick"], 0);
}

TEST_F(BoosterScreenTest, ABoosterBoughtWithCoinsIsCreditedAndArmedAtOnceAndTheBlockerCancelsIt) {
    Launch();
    // The bought Undo is armed at once, which needs a move to take back.
    GiveAMoveToUndo();
    // The purchase costs 30, so 45 coins leave the 15 checked below.
    Progress().SetCoins(45);
    Progress().RemoveAllItemPurchase("NumberLinesUndo");
    BoostersController::Instance().BoosterUpdated.Raise(*Booster(0).Preset());
    Click("Canvas/Boosters/0");
    Seconds(2.1);  // the panel's second, then the button's choice
    Click("Canvas/BoostersPanel/Content/Monetize/Buy");
    Json state = State();
    EXPECT_EQ(state["coins"], 15);
    EXPECT_EQ(state["boosters"]["Undo"], 3);  // its count to buy
    EXPECT_EQ(state["armed"], "Undo");
    EXPECT_FALSE(Has(state, "BoostersPanel"));
    EXPECT_TRUE(Shown("Canvas/BoostersBlocker"));
    EXPECT_TRUE(Booster(0).IsHighlighted());
    EXPECT_EQ(state["timeScale"], 1);  // the interstitial request lets time run
    // The lifted board takes taps over it; the blocker takes the rest of the screen.
    TapAt({360, 1200});
    Frames(1);
    state = State();
    EXPECT_EQ(state["armed"], nullptr);
    // Cancelling spends nothing, so all three bought boosters remain.
    EXPECT_EQ(state["boosters"]["Undo"], 3);
    EXPECT_FALSE(Shown("Canvas/BoostersBlocker"));
    EXPECT_FALSE(Booster(0).IsHighlighted());
}

TEST_F(BoosterScreenTest, ABoosterTappedBeforeTheShownBoardIsBuiltIsIgnoredAndTimeRuns) {
    Launch("Merged");
    // Showing the game again gives it a new board that starts only during the next frame, after
    // that frame's input has been routed.
    ASSERT_TRUE(Host().ShowGame("Merged"));
    Click("Canvas/Boosters/2");  // the tap's frame routes input before the board starts
    Json state = State();
    EXPECT_EQ(state["armed"], nullptr);
    EXPECT_EQ(state["timeScale"], 1);
    EXPECT_FALSE(Shown("Canvas/BoostersBlocker"));
    EXPECT_FALSE(Booster(2).IsHighlighted());
    // The same tap one frame later arms the booster, which shows that the first was ignored for
    // its timing and not because the button is dead.
    Click("Canvas/Boosters/2");
    state = State();
    EXPECT_EQ(state["armed"], "ClearBrick");
    EXPECT_EQ(state["timeScale"], 1);
}

TEST_F(BoosterScreenTest, AGameThatSellsNoBoostersKeepsItsEmptyButtonsInertAfterALastChance) {
    Launch();
    Host().Preset("NumberLines")->canBuyBoosters = false;
    Progress().RemoveAllItemPurchase("NumberLinesClearBrick");
    // The game is shown again so that the row is set up with the changed preset and the emptied
    // booster.
    ASSERT_TRUE(Host().ShowGame("NumberLines"));
    Frames(2);
    EXPECT_FALSE(Booster(1).button->interactable());
    EXPECT_TRUE(Booster(0).button->interactable());
    // Game over disables even the stocked button 0. The reward must then bring back that one
    // alone, since button 1 has no stock and none can be bought.
    Controller().GameOver.Raise();
    EXPECT_FALSE(Booster(0).button->interactable());
    GameOverAds::Instance()->GiveReward();  // the last chance is taken
    EXPECT_TRUE(Booster(0).button->interactable());
    EXPECT_FALSE(Booster(1).button->interactable());
    EXPECT_EQ(Booster(1).countText->text, "0");
}

TEST_F(BoosterScreenTest, RestartStoresTheRecordOverWithoutHistoryThenTheProgressThenReloads) {
    Launch();
    auto record = Progress().GetGameState("NumberLines");
    ASSERT_NE(record, nullptr);
    record->SetScore(30);
    record->SaveGameState();  // a move's undo point: the board still has moves
    const int best = record->TopScore();
    ASSERT_EQ(best, 30);
    Progress().OnItemPurchased("NumberLinesExplosion");
    // Buying and removing one leaves a change that only memory holds, so the stored list can match
    // it below only if the restart writes the progress.
    Progress().RemoveItemPurchase("NumberLinesExplosion");  // in memory until the next store
    // Kept only to compare addresses after the reload; the object may be gone by then and must not
    // be dereferenced.
    const GameObject* before = Host().Controller();

    OpenOptions();
    Click("Canvas/Options/Content/Restart");
    // Reloaded at the end of the tap's frame; the new board has not started yet.
    PreferenceStore& store = PreferenceStore::Instance();
    // No frame may run between the tap and this read: the store must still hold the old record,
    // marked as over and stripped of its undo points but with its top score of 30.
    const Json stored = Json::parse(store.GetString("NumberLines"));
    EXPECT_EQ(stored["isGameOver"], true);
    EXPECT_EQ(stored["fieldSaves"], Json::array());
    EXPECT_EQ(stored["topScore"], best);
    const Json progress = Json::parse(store.GetString(UserProgress::kKey));
    EXPECT_EQ(progress["purchasedItems"], Json(Progress().PurchasedItems()));

    Frames(2);
    EXPECT_NE(Host().Controller(), before);
    const Json state = State();
    EXPECT_EQ(state["game"], "NumberLines");
    EXPECT_EQ(state["score"], 0);
    EXPECT_EQ(state["topScore"], best);
    EXPECT_EQ(state["isGameOver"], false);
    EXPECT_TRUE(Progress().GetGameState("NumberLines")->FieldSaves().empty());
    EXPECT_FALSE(Has(state, "Options"));
}

TEST_F(BoosterScreenTest, RestartAfterAFlipStartsTheFlippedToGameAfresh) {
    Launch("NumberLinesHex");
    Host().Flip(+1);
    Frames(2);
    // The name is read back instead of written out, so the test does not depend on which game
    // comes next.
    const std::string flipped = Host().ShownGame();
    ASSERT_NE(flipped, "NumberLinesHex");
    // A score of 12 gives the restart something to clear, so the 0 below cannot come from an
    // untouched record.
    Progress().GetGameState(flipped)->SetScore(12);
    OpenOptions();
    Click("Canvas/Options/Content/Restart");
    Frames(2);
    const Json state = State();
    EXPECT_EQ(state["game"], flipped);
    EXPECT_EQ(state["score"], 0);
    EXPECT_EQ(state["isGameOver"], false);
    // The restart must end the game on screen, not the one the app was launched with.
    EXPECT_FALSE(Progress().GetGameState("NumberLinesHex")->IsGameOver());
}

TEST_F(BoosterScreenTest, TheGameOverPanelsRestartStartsANewGame) {
    Launch();
    Progress().GetGameState("NumberLines")->SetScore(18);
    // Raising the event ends the game without having to fill a board; skipping the last chance
    // then leads to the panel with its Restart button.
    Controller().GameOver.Raise();
    GameOverAds::Instance()->Skip();
    Frames(1);  // the shown button starts
    Click("Canvas/GameOver/Restart");
    Frames(2);
    const Json state = State();
    EXPECT_EQ(state["score"], 0);
    EXPECT_EQ(state["topScore"], 18);
    EXPECT_FALSE(Has(state, "GameOver"));
    // Game over had disabled the row, so the new game has to enable every button again.
    for (const auto& button : Host().Boosters()) EXPECT_TRUE(button->button->interactable());
}

TEST_F(BoosterScreenTest, HelpStopsTheGameOnTheShownGamesPageAndItsCloseLetsItRun) {
    Launch("Get11");
    OpenOptions();
    Click("Canvas/Options/Content/Help");
    Json state = State();
    EXPECT_TRUE(Has(state, "Help"));
    EXPECT_FALSE(Has(state, "Options"));
    EXPECT_EQ(state["timeScale"], 0);
    // Help pages are named by game id, and only the shown game's page may be visible among them.
    EXPECT_TRUE(Shown("Canvas/Help/Content/Pages/Get11"));
    EXPECT_FALSE(Shown("Canvas/Help/Content/Pages/NumberLines"));
    Click("Canvas/Help/Content/Close");
    state = State();
    EXPECT_FALSE(Has(state, "Help"));
    EXPECT_EQ(state["timeScale"], 1);
}

}  // namespace
}  // namespace brickyard

namespace brickyard {
namespace {

TEST_F(BoosterScreenTest, CancellingABoosterWithNoButtonInTheRowStillEndsBoosterMode) {
    Launch();
    GiveAMoveToUndo();
    Click("Canvas/Boosters/0");
    ASSERT_EQ(State()["armed"], "Undo");
    // A copy, so that renaming it leaves the preset of the row's own button as it was.
    BoosterPreset foreign = *Booster(0).Preset();
    foreign.name = "Get11Undo";  // another game's booster: no button of this row
    Host().OnBoosterDeselected(foreign);
    const Json state = State();
    EXPECT_EQ(state["armed"], nullptr);
    EXPECT_EQ(state["timeScale"], 1);
    EXPECT_FALSE(Shown("Canvas/BoostersBlocker"));
}

TEST_F(BoosterScreenTest, AFlipCancelsAnArmedBoosterAndAStrayLastChanceLeavesTheBoardAlone) {
    Launch();
    Click("Canvas/Boosters/0");
    Host().OnNextClick();
    Frames(2);
    Json state = State();
    EXPECT_EQ(state["game"], "NumberLinesHex");
    EXPECT_EQ(state["armed"], nullptr);
    EXPECT_FALSE(Shown("Canvas/BoostersBlocker"));
    // The board is copied before the stray reward and compared with a newly built report a frame
    // later, so any cell the reward changed would show.
    const Json board = state["board"];
    // A reward that reaches the game-over panel while the shown game is being played.
    Find("Canvas/GameOver")->GetComponent<GameOverAds>()->LastChanceComplete.Raise();
    Frames(1);
    EXPECT_EQ(State()["board"], board);
}

}  // namespace
}  // namespace brickyard
