// Taps on the navigation arrows in quick succession, as a player makes them: every tap
// that reaches an arrow flips the game; the others land on what covers the arrow then
// (the loading cover before every fifth request's interstitial, the interstitial itself).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/GameApp.h"
#include "app/support/DriverSession.h"
#include "framework/ProcessState.h"
#include "framework/UserProgress.h"
#include "platform/Camera.h"
#include "platform/EventSystem.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "services/AdsManager.h"
#include "shell/GameSelector.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class NavigationTapsTest : public ::testing::Test {
protected:
    NavigationTapsTest() {
        Time::Reset();
        ProcessState::Reset();
        AdsManager::Reset();
        GameApp::Options options;
        options.dataDir = dir.Path();
        options.seed = 7;
        options.services = test::QuietServicesFile(dir);
        app = std::make_unique<GameApp>(options);
        Frames(75);  // both ad services started, every format loaded
    }
    ~NavigationTapsTest() override {
        AdsManager::Reset();
        app.reset();
        ProcessState::Reset();
        Time::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(kFrame);
    }
    GameSelector& Host() {
        return *app->scene().Find("GameSelector")->GetComponent<GameSelector>();
    }
    Vec2 Centre(const std::string& path) {
        const auto corners = app->scene().Find(path)->rectTransform().GetWorldCorners();
        return Camera::main().WorldToScreen((corners[0] + corners[2]) * 0.5f);
    }
    // What a tap at the point would reach first.
    std::string TopmostAt(Vec2 point) {
        const RaycastResult hit = EventSystem::Current()->Raycast(point);
        return hit.gameObject ? hit.gameObject->Path() : "";
    }
    // A press and release within one frame.
    void Tap(Vec2 point) {
        app->Feed(PointerInput{PointerInput::Phase::Down, point});
        app->Feed(PointerInput{PointerInput::Phase::Up, point});
        Frames(1);
    }
    static std::string StoredGame() { return UserProgress::Current().CurrentGameId(); }

    test::TempDir dir;
    std::unique_ptr<GameApp> app;
};

TEST_F(NavigationTapsTest, EveryTapThatReachesAnArrowFlipsTheGameHoweverQuickTheTaps) {
    const struct {
        const char* arrow;
        int direction;
    } arrows[] = {{"Canvas/Navigation/Next", +1}, {"Canvas/Navigation/Previous", -1}};
    const int count = static_cast<int>(Host().Toggles().size());  // a mark per game
    int flips = 0, covered = 0;
    for (const int gap : {0, 1, 2, 3, 5, 10, 40}) {
        for (const auto& a : arrows) {
            for (int tap = 0; tap < 8; ++tap) {
                SCOPED_TRACE(std::string(a.arrow) + " gap " + std::to_string(gap) + " tap " +
                             std::to_string(tap));
                const Vec2 at = Centre(a.arrow);
                const std::string topmost = TopmostAt(at);
                const int before = Host().CurrentGameIndex();
                Tap(at);
                if (topmost == a.arrow) {
                    ++flips;
                    const int expected = (before + a.direction + count) % count;
                    ASSERT_EQ(Host().CurrentGameIndex(), expected);
                    ASSERT_EQ(StoredGame(), Host().ShownGame());
                    // The fifth request of the launch's cycle shows an interstitial: its
                    // cover is up at once and stays two seconds.
                    if (flips == 5) {
                        EXPECT_EQ(TopmostAt(at), "AdsManager/Loading");
                        Frames(115);
                        EXPECT_EQ(TopmostAt(at), "AdsManager/Loading");
                    }
                } else {
                    ++covered;
                    EXPECT_TRUE(topmost == "AdsManager/Loading" ||
                                topmost == "AdNetwork/Interstitial")
                        << topmost;
                    ASSERT_EQ(Host().CurrentGameIndex(), before);
                }
                Frames(gap);
            }
        }
    }
    EXPECT_GT(flips, 20);
    EXPECT_GT(covered, 0);
}

}  // namespace
}  // namespace brickyard
