#include "app/DesktopLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "app/StateReport.h"
#include "app/WindowRecord.h"
#include "frontend/sdl/SdlAudio.h"
#include "frontend/sdl/SdlWindow.h"
#include "platform/Application.h"
#include "platform/AudioBackend.h"
#include "platform/Clock.h"
#include "platform/EventExecutor.h"
#include "platform/PreferenceStore.h"

namespace brickyard {
namespace {

// Frames without any change after which the loop stops ticking at display rate.
constexpr int kIdleFrames = 30;
// While idle the loop still wakes a few times a second, so real-time timers run on.
constexpr int kIdleWakeMs = 250;
// A long sleep must not become one huge step of game time.
constexpr double kMaxFrameTime = 0.25;
// The pace of a frame in which something moves, whether or not presenting waits for the
// display (a software renderer does not): faster would only burn the processor.
constexpr std::chrono::microseconds kFramePeriod{16667};

}  // namespace

int DesktopLoop::Run(GameApp& app) {
    PreferenceStore& store = PreferenceStore::Instance();
    SdlWindow::Options options;
    options.last = WindowRecord::Load(store);
    SdlWindow window(options);
    AudioBackend::SetInstance(std::make_shared<SdlAudio>());
    // Answers of outside services arrive on other threads: each one wakes an idle loop.
    EventExecutor::SetWakeUp([] { SdlWindow::Wake(); });
    WallClock clock;
    std::vector<InputEvent> input;
    int idleFrames = 0;
    while (!Application::IsQuitRequested()) {
        const auto frameStart = std::chrono::steady_clock::now();
        input.clear();
        if (!window.PollEvents(input)) break;
        for (const auto& event : input) app.Feed(event);
        app.Frame(std::min(clock.Tick(), kMaxFrameTime));
        const bool drew = window.PresentIfChanged(app.Draw());
        const bool busy = drew || !input.empty() || StateReport::Busy(app.scene());
        idleFrames = busy ? 0 : idleFrames + 1;
        if (idleFrames > kIdleFrames) {
            window.WaitForEvent(kIdleWakeMs);
        } else {
            std::this_thread::sleep_until(frameStart + kFramePeriod);
        }
    }
    if (const auto area = window.Area()) WindowRecord::Save(store, *area);
    EventExecutor::SetWakeUp(nullptr);
    AudioBackend::SetInstance(nullptr);
    return 0;
}

}  // namespace brickyard
