// The online services in the whole app: launch steps once per process, whatever the
// scene reloads; the connection panel in every scene.
#include <gtest/gtest.h>

#include <fstream>

#include "app/GameApp.h"
#include "app/StateReport.h"
#include "app/support/DriverSession.h"
#include "framework/ProcessState.h"
#include "platform/EventExecutor.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "services/AdsManager.h"
#include "services/ConnectionManager.h"
#include "services/RemoteConfig.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

// Boots the whole app in a temporary data directory. Time, process state, ads and queued work are
// static, so both ends of a test reset them; otherwise one test's launch would count as done in
// the next. Start has to run before Frames, which uses app without checking it.
class OnlineServicesSceneTest : public ::testing::Test {
protected:
    OnlineServicesSceneTest() {
        Time::Reset();
        ProcessState::Reset();
        AdsManager::Reset();
        EventExecutor::Reset();
    }
    ~OnlineServicesSceneTest() override {
        AdsManager::Reset();
        app.reset();
        ProcessState::Reset();
        EventExecutor::Reset();
        Time::Reset();
    }
    void Start(const Json& services) {
        // The temporary stream closes at the end of this statement, so the settings are complete
        // on disk before GameApp receives their path.
        std::ofstream(dir / "services.json") << services.dump();
        GameApp::Options options;
        options.dataDir = dir.Path();
        options.seed = 2;
        options.game = "NumberLines";
        options.services = dir / "services.json";
        app = std::make_unique<GameApp>(options);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Waiting before each frame keeps the outcome from depending on how fast background
            // work finishes in real time.
            EventExecutor::WaitForWorkInFlight();
            app->Frame(1.0 / 60.0);
        }
    }
    // A file that does not exist yet counts as 0 lines, because the first getline fails.
    long AnalyticsLines() const {
        std::ifstream in(dir / "analytics.jsonl");
        long lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        return lines;
    }

    test::TempDir dir;
    std::unique_ptr<GameApp> app;
};

TEST_F(OnlineServicesSceneTest, AReloadRepeatsNoLaunchStep) {
    Start(test::QuietServices());
    Frames(120);
    // Fatal, because the later comparison with 1 means something only if the launch wrote its line
    // once. The 120 frames are two seconds of game time.
    ASSERT_EQ(AnalyticsLines(), 1);
    RemoteConfig* remote = app->scene().Find("OnlineServices")->GetComponent<RemoteConfig>();
    app->scene().LoadScene(GameApp::kMainScene);
    Frames(120);
    EXPECT_EQ(AnalyticsLines(), 1);
    // The same address after the reload stands for a component that was carried over rather than
    // built again.
    EXPECT_EQ(app->scene().Find("OnlineServices")->GetComponent<RemoteConfig>(), remote);
    EXPECT_NE(ConnectionManager::Instance(), nullptr);  // the check is part of every scene
}

TEST_F(OnlineServicesSceneTest, AReloadWhileOfflineKeepsNoStalePause) {
    Json services = test::QuietServices();
    services["connectivity"] = {{"url", test::LocalHttpServer::DeadUrl()}};
    Start(services);
    Frames(2);
    ASSERT_EQ(StateReport::Build(app->scene())["panels"], Json::array({"Connection"}));
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // The scale is read before any frame runs, so the 1 can only come from the reload itself.
    // Without that step, a pause left from the old scene would also satisfy the final check for 0.
    app->scene().LoadScene(GameApp::kMainScene);
    // The new scene's check pauses again on its own; its success would resume it.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Frames(2);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

}  // namespace
}  // namespace brickyard
