#pragma once

#include <cstdint>

namespace brickyard {

// Frame time as the engine exposes it. The frame loop feeds it the unscaled frame
// time from an injected clock (wall clock in the window, a fixed 1/60 s step for
// tests and the headless driver), so a run can be replayed exactly.
class Time {
public:
    // Game time of this frame: the frame time times the time scale.
    static float deltaTime() { return static_cast<float>(state().delta * state().timeScale); }
    static float unscaledDeltaTime() { return static_cast<float>(state().delta); }
    // Game time since start (stands still while the time scale is 0).
    static double time() { return state().time; }
    // Real time since start (runs on while the time scale is 0).
    static double realtimeSinceStartup() { return state().realtime; }
    static float timeScale() { return static_cast<float>(state().timeScale); }
    static void SetTimeScale(float scale) { state().timeScale = scale < 0.0f ? 0.0 : scale; }
    static std::int64_t frameCount() { return state().frame; }

    // Called by the frame loop at the start of each frame.
    static void BeginFrame(double unscaledDelta);
    // Back to the state of a fresh process (tests and the driver).
    static void Reset();

private:
    struct State {
        double delta = 0.0;
        double timeScale = 1.0;
        double time = 0.0;
        double realtime = 0.0;
        std::int64_t frame = 0;
    };
    static State& state();
};

}  // namespace brickyard
