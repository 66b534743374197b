// A seeded bot roams the carousel: flipping, moving, arming and cancelling boosters,
// losing and restarting, opening the theme panel and previewing. After every action the
// stored current game is the one on screen, no booster stays armed without its blocker,
// and an arrow tap flipped the game exactly when it reached the arrow (the loading cover,
// an interstitial or the booster blocker may lie over it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>

#include "app/GameApp.h"
#include "app/StateReport.h"
#include "app/support/DriverSession.h"
#include "app/support/NumberLinesBot.h"
#include "framework/ProcessState.h"
#include "platform/Camera.h"
#include "platform/EventSystem.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "services/AdsManager.h"
#include "shell/GameSelector.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

class SelectorSoakTest : public ::testing::Test {
protected:
    // 5,000 actions take about 12 s in the sanitizer build; BRICKYARD_SOAK_SELECTOR_ACTIONS
    // sets another number.
    static int Actions() {
        const char* wanted = std::getenv("BRICKYARD_SOAK_SELECTOR_ACTIONS");
        return wanted ? std::max(1, std::atoi(wanted)) : 5000;
    }
    // Coarse frames keep a long run short: a tap and the two frames after it make 0.3 seconds of
    // game time.
    static constexpr double kStep = 1.0 / 10.0;

    SelectorSoakTest() {
        Time::Reset();
        ProcessState::Reset();
        AdsManager::Reset();
        GameApp::Options options;
        options.dataDir = dir.Path();
        options.seed = 7;
        options.services = test::QuietServicesFile(dir);
        app = std::make_unique<GameApp>(options);
    }
    ~SelectorSoakTest() override {
        AdsManager::Reset();
        app.reset();
        ProcessState::Reset();
        Time::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(kStep);
    }
    void TapAt(Vec2 point) {
        app->Feed(PointerInput{PointerInput::Phase::Down, point});
        app->Feed(PointerInput{PointerInput::Phase::Up, point});
        Frames(1);
    }
    bool Active(const std::string& path) const {
        const GameObject* object = app->scene().Find(path);
        return object && object->activeInHierarchy();
    }
    Vec2 Centre(const std::string& path) const {
        const auto corners = app->scene().Find(path)->rectTransform().GetWorldCorners();
        return Camera::main().WorldToScreen((corners[0] + corners[2]) * 0.5f);
    }
    // Taps the object when it is shown; true when it was.
    bool TapObject(const std::string& path) {
        if (!Active(path)) return false;
        TapAt(Centre(path));
        return true;
    }
    const GameSelector& Host() const {
        return *app->scene().Find("GameSelector")->GetComponent<GameSelector>();
    }
    // Taps an arrow when it is shown: the game flips to the neighbour when the tap reaches
    // the arrow, and stays when something covers it.
    void TapArrow(const std::string& arrow, int direction) {
        if (!Active(arrow)) return;
        const RaycastResult hit = EventSystem::Current()->Raycast(Centre(arrow));
        const std::string topmost = hit.gameObject ? hit.gameObject->Path() : "nothing";
        const int before = Host().CurrentGameIndex();
        TapAt(Centre(arrow));
        const int count = static_cast<int>(Host().Toggles().size());  // a mark per game
        const int expected = topmost == arrow ? (before + direction + count) % count : before;
        if (Host().CurrentGameIndex() != expected)
            fault = arrow + " over " + topmost + ": game " + std::to_string(before) + " became " +
                    std::to_string(Host().CurrentGameIndex());
        ++(topmost == arrow ? flips : coveredArrowTaps);
    }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    // The state was built before Act, yet still matches the screen: Act gets here only when none
    // of its earlier attempts tapped anything. Games other than the two named here just let three
    // frames pass.
    void Move(const Json& state) {
        const Json& board = state.at("board");
        const std::string& game = state.at("game").get_ref<const std::string&>();
        if (game == "NumberLines") {
            // The bot returns nothing when it finds no brick to move, and then only the frames
            // below run.
            if (const auto move = bot.Pick(board)) {
                // A move is two taps, the brick and then its target, with a frame after each.
                TapAt(StateReport::CellCentre(app->scene(), move->from));
                TapAt(StateReport::CellCentre(app->scene(), move->to));
            }
        } else if (game == "Get11") {
            const int height = static_cast<int>(board.size());
            const int width = static_cast<int>(board[0].size());
            // Any cell may be drawn, so some of these taps can land where the game has nothing to
            // do.
            TapAt(StateReport::CellCentre(app->scene(), {Pick(width), Pick(height)}));
        }
        Frames(3);
    }

    void Act(const Json& state) {
        if (TapObject("Canvas/GameOver/Restart") || TapObject("Canvas/GameOver/LastChance/Skip"))
            return Frames(2);
        if (Active("Canvas/Themes/Content")) {
            switch (Pick(3)) {
                case 0:
                    TapObject("Canvas/Themes/Content/Previews/" + std::to_string(Pick(8)));
                    break;
                case 1:
                    TapObject("Canvas/Themes/Content/Close");
                    break;
                default:
                    TapObject("Canvas/Themes/Content/Play");
            }
            return Frames(2);
        }
        if (TapObject("Canvas/BoostersPanel/Content/Close")) return Frames(2);
        switch (Pick(6)) {
            case 0:
                if (Pick(2)) {
                    TapArrow("Canvas/Navigation/Next", +1);
                } else {
                    TapArrow("Canvas/Navigation/Previous", -1);
                }
                return Frames(2);
            case 1:
                if (TapObject("Canvas/Boosters/" + std::to_string(Pick(4)))) ++boosterTaps;
                return Frames(2);
            case 2:
                if (TapObject("Canvas/BoostersBlocker")) ++cancels;
                return Frames(2);
            case 3:
                if (TapObject("Canvas/ThemesToggle")) ++themePanels;
                return Frames(2);
            default:
                return Move(state);
        }
    }

    // Error lines but the ad services' own (no fill under the quiet settings).
    std::vector<std::string> AppErrors() const {
        std::vector<std::string> errors;
        for (const auto& line : log.Errors()) {
            // rfind with position 0 matches only at the start of the line, so an error that
            // mentions the prefix further on is kept.
            if (line.rfind("AdsManager: ", 0) != 0) errors.push_back(line);
        }
        return errors;
    }
    std::string StoredGame() const {
        const std::string progress = PreferenceStore::Instance().GetString("UserProgress");
        // Parsing empty text would throw. Returning "" lets the comparison in the test fail with
        // the action number instead.
        if (progress.empty()) return "";
        return Json::parse(progress).value("currentGameId", "");
    }

    test::TempDir dir;
    std::unique_ptr<GameApp> app;
    std::mt19937 random{11};
    test::NumberLinesBot bot{5};
    LogCapture log;
    int flips = 0, coveredArrowTaps = 0, boosterTaps = 0, cancels = 0, themePanels = 0;
    // The first arrow tap that flipped when it should not have, or did not when it should.
    std::string fault;
};

TEST_F(SelectorSoakTest, TheStoredGameIsTheShownOneAndNoBoosterStaysArmedUncovered) {
    Frames(2);
    const int actions = Actions();
    int armedSeen = 0;
    for (int i = 0; i < actions; ++i) {
        Act(StateReport::Build(app->scene()));
        const Json state = StateReport::Build(app->scene());
        ASSERT_EQ(StoredGame(), state.at("game").get<std::string>()) << "action " << i;
        if (!Active("Canvas/BoostersBlocker")) {
            ASSERT_TRUE(state.at("armed").is_null()) << "action " << i << ": " << state.at("armed");
        } else if (!state.at("armed").is_null()) {
            ++armedSeen;
        }
        ASSERT_TRUE(fault.empty()) << "action " << i << ": " << fault;
        const auto errors = AppErrors();
        ASSERT_TRUE(errors.empty()) << "action " << i << ": " << errors.front();
    }
    EXPECT_GT(flips, 0);
    EXPECT_GT(boosterTaps, 0);
    EXPECT_GT(themePanels, 0);
    std::cout << actions << " actions: " << flips << " flips (" << coveredArrowTaps
              << " arrow taps covered), " << boosterTaps << " booster taps (" << armedSeen
              << " armed), " << cancels << " cancels, " << themePanels << " theme panels\n";
}

}  // namespace
}  // namespace brickyard
