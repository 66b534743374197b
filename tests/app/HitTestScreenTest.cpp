// The real screen of every game through a session of taps, some of them while bricks still
// move and panels come and go: before every tap, the hit test's kept targets answer as a
// walk of the whole tree does, at the tap and over a grid of the screen.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "app/GameApp.h"
#include "app/GameCatalog.h"
#include "app/support/DriverSession.h"
#include "framework/ProcessState.h"
#include "platform/Camera.h"
#include "platform/EventSystem.h"
#include "platform/Graphic.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UiDrawOrder.h"
#include "services/AdsManager.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::string PathOf(const GameObject* object) {
    return object ? object->Path() : "";
}

void ExpectBothWays(GameApp& app, Vec2 screen, const std::string& when) {
    const RaycastResult kept = app.events().Raycast(screen);
    const Graphic* walked =
        UiDrawOrder::RaycastWalk(app.scene(), Camera::main().ScreenToWorld(screen));
    ASSERT_EQ(PathOf(kept.gameObject.Get()), PathOf(walked ? &walked->gameObject() : nullptr))
        << when << " at (" << screen.x << ", " << screen.y << ")";
}

class HitTestScreenTest : public ::testing::TestWithParam<std::string> {
protected:
    HitTestScreenTest() {
        Time::Reset();
        ProcessState::Reset();
        AdsManager::Reset();
    }
    ~HitTestScreenTest() override {
        AdsManager::Reset();
        ProcessState::Reset();
        Time::Reset();
    }
};

TEST_P(HitTestScreenTest, EveryTapOfASessionAnswersAsTheWalk) {
    test::TempDir dir;
    GameApp app(GameApp::Options{dir.Path(), 11, GetParam(), test::QuietServicesFile(dir)});
    std::mt19937 random(static_cast<unsigned>(std::hash<std::string>{}(GetParam())));
    const auto coordinate = [&](float max) {
        return std::uniform_real_distribution<float>(0.0f, max)(random);
    };
    for (int i = 0; i < 5; ++i) app.Frame(kFrame);
    for (int tap = 0; tap < 80; ++tap) {
        const Vec2 point{coordinate(720), coordinate(1280)};
        const std::string when = GetParam() + ", tap " + std::to_string(tap);
        ExpectBothWays(app, point, when);
        if (tap % 8 == 0) {
            for (float y = 20; y < 1280; y += 80) {
                for (float x = 20; x < 720; x += 80) ExpectBothWays(app, {x, y}, when);
            }
        }
        app.Feed(PointerInput{PointerInput::Phase::Down, point});
        app.Feed(PointerInput{PointerInput::Phase::Up, point});
        // Mostly the next tap comes while the last one still plays on screen.
        const int frames = std::uniform_int_distribution<int>(1, tap % 5 == 0 ? 90 : 6)(random);
        for (int i = 0; i < frames; ++i) app.Frame(kFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(Games, HitTestScreenTest, ::testing::ValuesIn(GameCatalog::Ids()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace brickyard
