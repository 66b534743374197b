#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>

#include "app/GameApp.h"
#include "app/StateReport.h"
#include "framework/ProcessState.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "services/AdsManager.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

// A bot plays number lines through many lost games under unreliable ad services: at each
// offer it watches (to the end or closing early), waits or skips at random, and starts a
// new game once the restart control shows. The screen must always offer it a way on.
class AdsSoakTest : public ::testing::Test {
protected:
    // Each move stores the whole undo history, which dominates a sanitizer run (about 1 s
    // a game), so the suite plays 30 games; BRICKYARD_SOAK_GAME_OVERS=200 plays more.
    static int GameOvers() {
        const char* wanted = std::getenv("BRICKYARD_SOAK_GAME_OVERS");
        return wanted ? std::max(1, std::atoi(wanted)) : 30;
    }
    // Coarser frames than the game's usual ones keep the run short.
    static constexpr double kStep = 1.0 / 10.0;

    AdsSoakTest() {
        Time::Reset();
        ProcessState::Reset();
        AdsManager::Reset();
        Json formats = Json::object();
        for (const char* format :
             {"banner", "interstitial", "rewarded", "appOpen", "native", "mrec"}) {
            formats[format] = {{"fill", 0.5}, {"openFailure", 0.2}, {"showSeconds", 2}};
        }
        std::ofstream(dir / "services.json")
            << Json{{"simulation", {{"seed", 12}, {"formats", formats}}}}.dump();
        GameApp::Options options;
        options.dataDir = dir.Path();
        options.seed = 5;
        options.game = "NumberLines";
        options.services = dir / "services.json";
        app = std::make_unique<GameApp>(options);
    }
    ~AdsSoakTest() override {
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
    void TapObject(const std::string& path) {
        const auto corners = app->scene().Find(path)->rectTransform().GetWorldCorners();
        TapAt(Camera::main().WorldToScreen((corners[0] + corners[2]) * 0.5f));
    }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    // A random brick to a random empty cell it can walk to, so that almost every move
    // drops the previews and games end quickly.
    void Move(const Json& board) {
        const int height = static_cast<int>(board.size());
        const int width = static_cast<int>(board[0].size());
        const auto empty = [&](Coords c) {
            return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height &&
                   board[height - 1 - c.y][c.x].is_null();
        };
        std::vector<Coords> bricks;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!empty({x, y})) bricks.push_back({x, y});
            }
        }
        if (bricks.empty()) return Frames(2);
        const Coords from = bricks[Pick(static_cast<int>(bricks.size()))];
        std::vector<Coords> reached;
        std::vector<bool> seen(static_cast<std::size_t>(width * height), false);
        std::vector<Coords> wave{from};
        while (!wave.empty()) {
            const Coords c = wave.back();
            wave.pop_back();
            for (const Coords step : {Coords{1, 0}, Coords{-1, 0}, Coords{0, 1}, Coords{0, -1}}) {
                const Coords next{c.x + step.x, c.y + step.y};
                if (!empty(next) || seen[static_cast<std::size_t>(next.y * width + next.x)])
                    continue;
                seen[static_cast<std::size_t>(next.y * width + next.x)] = true;
                reached.push_back(next);
                wave.push_back(next);
            }
        }
        if (reached.empty()) return Frames(1);
        TapAt(StateReport::CellCentre(app->scene(), from));
        TapAt(
            StateReport::CellCentre(app->scene(), reached[Pick(static_cast<int>(reached.size()))]));
        Frames(2);
    }

    test::TempDir dir;
    std::unique_ptr<GameApp> app;
    std::mt19937 random{3};
    LogCapture log;
};

TEST_F(AdsSoakTest, ManyGameOversNeverLeaveTheBotWithoutAControl) {
    const char* const fullScreen[] = {"AdNetwork/Interstitial", "AdNetwork/Rewarded",
                                      "AdNetwork/AppOpen"};
    int gameOvers = 0, watched = 0, closedEarly = 0, skipped = 0, waited = 0, lastChances = 0;
    bool wasOver = false, restarted = false;
    int framesWithoutControl = 0;
    Frames(2);
    const int wanted = GameOvers();
    while (gameOvers < wanted) {
        const std::size_t framesBefore = static_cast<std::size_t>(Time::frameCount());
        const char* ad = nullptr;
        for (const char* path : fullScreen) {
            if (Active(path)) ad = path;
        }
        const bool over = Active("Canvas/GameOver");
        if (over && !wasOver) ++gameOvers;
        if (!over && wasOver && !restarted) ++lastChances;
        if (!over) restarted = false;
        wasOver = over;
        if (ad) {
            if (Pick(4) == 0) {
                TapObject(std::string(ad) + "/Close");
                ++closedEarly;
            } else {
                Frames(4);
            }
        } else if (Active("AdsManager/Loading")) {
            Frames(4);
        } else if (Active("Canvas/GameOver/LastChance")) {
            switch (Pick(3)) {
                case 0:
                    TapObject("Canvas/GameOver/LastChance/Watch");
                    Frames(1);  // an advertisement opens on the frame after it is asked for
                    ++watched;
                    break;
                case 1:
                    Frames(10);
                    ++waited;
                    break;
                default:
                    TapObject("Canvas/GameOver/LastChance/Skip");
                    ++skipped;
            }
        } else if (Active("Canvas/GameOver/Restart")) {
            TapObject("Canvas/GameOver/Restart");
            restarted = true;
            Frames(2);
        } else if (over) {
            Frames(1);  // the panel shows neither control: it must not last
        } else {
            Move(StateReport::Build(app->scene())["board"]);
        }
        const bool control = ad || Active("AdsManager/Loading") ||
                             Active("Canvas/GameOver/LastChance") ||
                             Active("Canvas/GameOver/Restart") || !Active("Canvas/GameOver");
        framesWithoutControl =
            control ? 0
                    : framesWithoutControl + static_cast<int>(Time::frameCount() - framesBefore);
        ASSERT_LT(framesWithoutControl, 20) << "stuck on the game-over panel without a control";
    }
    // The only errors are the ad services' own failures, logged; nothing was thrown.
    for (const auto& line : log.Errors()) EXPECT_EQ(line.rfind("AdsManager: ", 0), 0u) << line;
    EXPECT_GT(watched, 0);
    EXPECT_GT(closedEarly, 0);
    EXPECT_GT(skipped, 0);
    EXPECT_GT(waited, 0);
    EXPECT_GT(lastChances, 0);
    std::cout << gameOvers << " game overs: " << watched << " watched, " << closedEarly
              << " closed early, " << waited << " waited, " << skipped << " skipped, "
              << lastChances << " last chances taken\n";
}

}  // namespace
}  // namespace brickyard
