#include "app/DesktopLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "app/StateReport.h"
#include "frontend/sdl/SdlAudio.h"
#include "frontend/sdl/SdlWindow.h"
#include "platform/Application.h"
#include "platform/AudioBackend.h"
#include "platform/Clock.h"

namespace brickyard {
namespace {

// Frames without any change after which the loop stops ticking at display rate.
constexpr int kIdleFrames = 30;
// While idle the loop still wakes a few times a second, so real-time timers run on.
constexpr int kIdleWakeMs = 250;
// A long sleep must not become one huge step of game time.
constexpr double kMaxFrameTime = 0.25;

}  // namespace

int DesktopLoop::Run(GameApp& app) {
    SdlWindow window;
    AudioBackend::SetInstance(std::make_shared<SdlAudio>());
    WallClock clock;
    std::vector<InputEvent> input;
    int idleFrames = 0;
    while (!Application::IsQuitRequested()) {
        input.clear();
        if (!window.PollEvents(input)) break;
        for (const auto& event : input) app.Feed(event);
        app.Frame(std::min(clock.Tick(), kMaxFrameTime));
        const bool drew = window.PresentIfChanged(app.Draw());
        const bool busy = drew || !input.empty() || StateReport::Busy(app.scene());
        idleFrames = busy ? 0 : idleFrames + 1;
        if (idleFrames > kIdleFrames) {
            window.WaitForEvent(kIdleWakeMs);
        } else if (!drew) {
            // Nothing was presented, so vsync did not pace this frame.
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    AudioBackend::SetInstance(nullptr);
    return 0;
}

}  // namespace brickyard
