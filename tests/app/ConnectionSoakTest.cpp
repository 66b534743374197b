// A bot plays number lines while the test page's answer changes with every request
// (the marker, a closed connection, 404, slow pieces, silence): the panel always matches
// the last answer, and no frame waits for the network.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "app/GameApp.h"
#include "app/StateReport.h"
#include "app/support/DriverSession.h"
#include "app/support/NumberLinesBot.h"
#include "framework/ProcessState.h"
#include "platform/Camera.h"
#include "platform/EventExecutor.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "services/AdsManager.h"
#include "services/ConnectionManager.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

using Answer = test::LocalHttpServer::Answer;

class ConnectionSoakTest : public ::testing::Test {
protected:
    // Every turn stores the whole undo history, which dominates a sanitizer run, so the
    // suite plays 200 turns; BRICKYARD_SOAK_TURNS=2000 plays more.
    static int Turns() {
        const char* wanted = std::getenv("BRICKYARD_SOAK_TURNS");
        return wanted ? std::max(1, std::atoi(wanted)) : 200;
    }
    static constexpr double kStep = 1.0 / 10.0;

    ConnectionSoakTest() {
        Time::Reset();
        ProcessState::Reset();
        AdsManager::Reset();
        EventExecutor::Reset();
        Answer slow = Answer::Page(test::PageWithMarker(50));
        slow.pieceSize = 10;
        slow.pieceDelayMs = 15;
        answers = {Answer::Page(test::PageWithMarker(30)), Answer::Closed(),
                   Answer::Page("missing", 404), slow, Answer::Silent(600)};
        connects = {true, false, false, true, false};
        server.ServeInTurn(answers);
        Json services = test::QuietServices();
        for (const char* format : {"banner", "interstitial", "rewarded", "native", "mrec"})
            services["simulation"]["formats"][format] = {{"fill", 0}};
        services["connectivity"] = {{"url", server.Url()}, {"timeoutSeconds", 0.3}};
        std::ofstream(dir / "services.json") << services.dump();
        GameApp::Options options;
        options.dataDir = dir.Path();
        options.seed = 7;
        options.game = "NumberLines";
        options.services = dir / "services.json";
        app = std::make_unique<GameApp>(options);
    }
    ~ConnectionSoakTest() override {
        AdsManager::Reset();
        app.reset();
        ProcessState::Reset();
        EventExecutor::Reset();
        Time::Reset();
    }

    // As the driver runs frames: answers in flight land first; only the frame is timed.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            EventExecutor::WaitForWorkInFlight();
            const auto start = std::chrono::steady_clock::now();
            app->Frame(kStep);
            const auto took = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took);
            ++frames;
            if (took > std::chrono::milliseconds(50)) ++slowFrames;
            CheckPanel();
        }
    }
    void CheckPanel() {
        ConnectionManager* manager = ConnectionManager::Instance();
        const std::size_t asked = server.Requests().size();
        // A restart reloads the scene with a check of its own, which has not asked yet.
        if (lastManager.Get() != manager) {
            lastManager = Ref<ConnectionManager>(manager);
            // A test every 3 s of real time instead of 30, so the run meets every answer often.
            if (manager) manager->checkTime = 3.0f;
            askedBefore = asked;
        }
        if (!manager || manager->IsTesting() || asked == askedBefore) return;
        const bool online = connects[(asked - 1) % connects.size()];
        ASSERT_EQ(Active("Connection/Panel"), !online) << "after request " << asked;
        ASSERT_EQ(manager->connected, online);
        ++checked;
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

    test::LocalHttpServer server;
    std::vector<Answer> answers;
    std::vector<bool> connects;
    test::TempDir dir;
    std::unique_ptr<GameApp> app;
    test::NumberLinesBot bot{11};
    std::chrono::steady_clock::duration longest{};
    int frames = 0;
    int slowFrames = 0;
    int checked = 0;
    Ref<ConnectionManager> lastManager;
    std::size_t askedBefore = 0;
    LogCapture log;
};

TEST_F(ConnectionSoakTest, ThePanelFollowsTheLastAnswerAndNoFrameWaits) {
    Frames(2);
    int turns = 0, frozen = 0, gameOvers = 0;
    while (turns < Turns()) {
        if (Active("Connection/Panel")) {
            // The board takes no tap while the notice is up.
            const Json before = StateReport::Build(app->scene())["board"];
            TapAt({360, 640});
            ASSERT_EQ(StateReport::Build(app->scene())["board"], before);
            Frames(5);
            ++frozen;
        } else if (Active("Canvas/GameOver/LastChance")) {
            TapObject("Canvas/GameOver/LastChance/Skip");
            ++gameOvers;
        } else if (Active("Canvas/GameOver/Restart")) {
            TapObject("Canvas/GameOver/Restart");
            Frames(2);
        } else if (Active("Canvas/GameOver")) {
            Frames(1);
        } else if (const auto move = bot.Pick(StateReport::Build(app->scene())["board"])) {
            TapAt(StateReport::CellCentre(app->scene(), move->from));
            TapAt(StateReport::CellCentre(app->scene(), move->to));
            Frames(2);
            ++turns;
        } else {
            Frames(1);
        }
        if (HasFatalFailure()) return;
    }
    // The only errors are the ad services' own failures to fill.
    for (const auto& line : log.Errors()) EXPECT_EQ(line.rfind("AdsManager: ", 0), 0u) << line;
    EXPECT_GT(frozen, 0);
    EXPECT_GT(checked, 0);
    EXPECT_GE(server.Requests().size(), 2 * answers.size());  // every answer met twice
    // A frame that waited for the page would take the silence's 0.3 s at every fifth test
    // and the slow pieces' at every other; a machine shared with other work stalls a few
    // frames now and then, which BRICKYARD_SOAK_STRICT=1 does not forgive.
    const bool strict = std::getenv("BRICKYARD_SOAK_STRICT") != nullptr;
    EXPECT_LE(slowFrames, strict ? 0 : frames / 100) << "frames over 50 ms of " << frames;
    std::cout << turns << " turns, " << gameOvers << " game overs, " << server.Requests().size()
              << " tests, " << frames << " frames, " << slowFrames << " over 50 ms, longest "
              << std::chrono::duration<double, std::milli>(longest).count() << " ms\n";
}

}  // namespace
}  // namespace brickyard
