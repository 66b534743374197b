// A bot taps random controls of the whole screen (booster row, purchase panel, options,
// help, game-over panel, advertisement overlays, board cells) under ad services that fill
// and fail at random, and checks the economy after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <stdexcept>

#include "app/GameApp.h"
#include "app/StateReport.h"
#include "framework/ProcessState.h"
#include "framework/UserProgress.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/InputEvent.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Toggle.h"
#include "services/AdsManager.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

class PurchasesSoakTest : public ::testing::Test {
protected:
    static int Steps() {
        const char* wanted = std::getenv("BRICKYARD_SOAK_STEPS");
        // atoi turns text without a number into 0, so "abc", "0" and "-5" each give one step
        // rather than an empty run.
        return wanted ? std::max(1, std::atoi(wanted)) : 3000;
    }
    // TapRandomControl takes one frame and the test adds 0 to 5 more, 3.5 on average, so 3000
    // steps cover about 525 seconds of game time.
    static constexpr double kStep = 1.0 / 20.0;

    PurchasesSoakTest() {
        Time::Reset();
        ProcessState::Reset();
        AdsManager::Reset();
        Json formats = Json::object();
        // Every format gets the same odds, so one run meets both advertisements that open and ones
        // that do not.
        for (const char* format :
             {"banner", "interstitial", "rewarded", "appOpen", "native", "mrec"})
            formats[format] = {{"fill", 0.7}, {"openFailure", 0.2}, {"loadSeconds", 0.5}};
        std::ofstream(dir / "services.json") << Json{
            {"loadingPanelSeconds", 0},
            {"simulation",
             {{"seed", 7}, {"formats", formats}}}}.dump();
        GameApp::Options options;
        options.dataDir = dir.Path();
        options.seed = 9;
        options.game = "NumberLines";
        options.services = dir / "services.json";
        app = std::make_unique<GameApp>(options);
        // The stub reports success without opening anything, so a tap on a link starts no browser.
        // The opener is static and outlives the fixture, which is why the destructor puts an empty
        // one back.
        Application::SetUrlOpener([](const std::string&) { return true; });
        UserProgress::Current().SetCoins(35);  // enough for one purchase, then get-coins offers
    }
    ~PurchasesSoakTest() override {
        Application::SetUrlOpener({});
        AdsManager::Reset();
        app.reset();
        ProcessState::Reset();
        Time::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(kStep);
    }
    // Press and release are both fed before the single frame, at the same point, so the app gets a
    // tap and not a drag.
    void TapAt(Vec2 point) {
        app->Feed(PointerInput{PointerInput::Phase::Down, point});
        app->Feed(PointerInput{PointerInput::Phase::Up, point});
        Frames(1);
    }
    // Returns 0 to count - 1. The count has to be at least 1, since a distribution from 0 to -1 is
    // undefined; callers check for an empty list first.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    // Every control a player could tap now, but the quit (it would end the session).
    void Collect(const GameObject& object, std::vector<std::string>& controls) const {
        // An inactive object ends the walk for its whole subtree, so controls in closed panels are
        // not collected.
        if (!object.activeInHierarchy()) return;
        const Button* button = object.GetComponent<Button>();
        const Toggle* toggle = object.GetComponent<Toggle>();
        if (((button && button->interactable()) || toggle) && object.name() != "Quit")
            controls.push_back(object.Path());
        // The walk goes on below a control too, and "Quit" is left out by name only, so its
        // children are still visited. A child handle may be empty, hence the test on Get.
        for (const auto& child : object.Children()) {
            if (const GameObject* c = child.Get()) Collect(*c, controls);
        }
    }
    // Whichever branch is taken, exactly one frame passes, so services and animations move on even
    // when there is nothing to tap.
    void TapRandomControl() {
        std::vector<std::string> controls;
        for (const char* root : {"Canvas", "AdNetwork"}) {
            if (const GameObject* object = app->scene().Find(root)) Collect(*object, controls);
        }
        // The board is one control among many, tapped at a random cell.
        const Json state = StateReport::Build(app->scene());
        // With a board present, one step in three goes to a cell. Without one, the short circuit
        // skips the draw and the step goes on to the controls.
        if (state.contains("board") && Pick(3) == 0) {
            const Json& board = state["board"];
            // The board is a list of rows, so the column range comes from board[0] and the row
            // range from the board itself: 7 rows of 5 give x from 0 to 4 and y from 0 to 6.
            // Braces evaluate left to right, so x is always drawn first and the seeded sequence
            // stays fixed.
            const Coords cell{Pick(static_cast<int>(board[0].size())),
                              Pick(static_cast<int>(board.size()))};
            lastTaps.push_back("cell");
            try {
                return TapAt(StateReport::CellCentre(app->scene(), cell));
            } catch (const std::runtime_error&) {
                return Frames(1);  // a hole of a hexagonal board, or a board not built yet
            }
        }
        if (controls.empty()) return Frames(1);
        const std::string& path =
            controls[static_cast<std::size_t>(Pick(static_cast<int>(controls.size())))];
        // Counts taps aimed at a control, not their effect: a tap on Buy is counted whether or not
        // a purchase follows.
        ++tapped[path];
        lastTaps.push_back(path);
        // Corners 0 and 2 are opposite each other, so half their sum is the centre: (0, 0) and (4,
        // 2) give (2, 1).
        const auto corners = app->scene().Find(path)->rectTransform().GetWorldCorners();
        TapAt(Camera::main().WorldToScreen((corners[0] + corners[2]) * 0.5f));
    }

    void Check(int step) {
        const Json state = StateReport::Build(app->scene());
        ASSERT_GE(UserProgress::Current().Coins(), 0) << "step " << step;
        const Json stored = Json::parse(PreferenceStore::Instance().GetString(UserProgress::kKey));
        ASSERT_GE(stored["coins"].get<int>(), 0);
        const std::string game = state.value("game", "");
        const Json boosters = state.value("boosters", Json::object());
        for (const auto& [kind, count] : boosters.items()) {
            // The booster preset names of the shipped presets are their kinds.
            const Json& items = stored["purchasedItems"];
            const auto entries = std::count(items.begin(), items.end(), Json(game + kind));
            ASSERT_EQ(count.get<long>(), entries) << kind << " at step " << step;
        }
        const auto shown = [&](const char* panel) {
            const Json& panels = state["panels"];
            return std::find(panels.begin(), panels.end(), Json(panel)) != panels.end();
        };
        if (state["timeScale"] == 0) {
            // The theme panel and the question before a reset stop the game like help; a
            // locked game shown by a restart waits with time stopped under its offer.
            ASSERT_TRUE(shown("BoostersPanel") || shown("Help") || shown("Themes") ||
                        shown("ResetProgress") || shown("Locked"))
                << "time stopped at step " << step << ": " << state.value("armed", Json())
                << state.value("game", "") << state.value("isGameOver", false) << state["panels"]
                << " after "
                << Json(std::vector<std::string>(
                       lastTaps.end() - std::min<std::ptrdiff_t>(6, lastTaps.size()),
                       lastTaps.end()));
        }
        if (shown("BoostersPanel")) ++panelSteps;
        if (shown("Help")) ++helpSteps;
    }

    test::TempDir dir;
    std::unique_ptr<GameApp> app;
    std::mt19937 random{23};  // a walk that reaches the purchase controls now and then
    std::map<std::string, int> tapped;
    std::vector<std::string> lastTaps;
    int panelSteps = 0, helpSteps = 0;
    // Members are built before the constructor body runs, so errors logged while the app starts
    // are captured too.
    LogCapture log;
};

TEST_F(PurchasesSoakTest, RandomTapsNeverOverspendMiscountOrLeaveTimeStopped) {
    // Gives start-up 1.5 seconds of game time before the first tap.
    Frames(30);
    const int coinsAtStart = UserProgress::Current().Coins();
    for (int step = 0; step < Steps(); ++step) {
        TapRandomControl();
        Frames(Pick(6));
        Check(step);
        if (HasFatalFailure()) return;
    }
    // Only the simulated services fail; nothing was thrown or refused.
    for (const auto& line : log.Errors()) EXPECT_EQ(line.rfind("AdsManager: ", 0), 0u) << line;
    // These checks keep the run from passing without having met the panels at all. They need
    // enough steps, so a very small BRICKYARD_SOAK_STEPS can fail here.
    EXPECT_GT(panelSteps, 0);
    EXPECT_GT(helpSteps, 0);
    // Indexing the map with a path that was never tapped adds it with 0, so the sum needs no
    // lookup checks.
    EXPECT_GT(tapped["Canvas/BoostersPanel/Content/Monetize/Buy"] +
                  tapped["Canvas/BoostersPanel/Content/Monetize/WatchAds"] +
                  tapped["Canvas/BoostersPanel/Content/Monetize/GetCoins"],
              0);
    std::cout << Steps() << " steps: coins " << coinsAtStart << " -> "
              << UserProgress::Current().Coins() << ", " << panelSteps
              << " with the purchase panel, " << helpSteps << " with help; buy "
              << tapped["Canvas/BoostersPanel/Content/Monetize/Buy"] << ", watch "
              << tapped["Canvas/BoostersPanel/Content/Monetize/WatchAds"] << ", get coins "
              << tapped["Canvas/BoostersPanel/Content/Monetize/GetCoins"] << ", restarts "
              << tapped["Canvas/Options/Content/Restart"] + tapped["Canvas/GameOver/Restart"]
              << "\n";
}

}  // namespace
}  // namespace brickyard
