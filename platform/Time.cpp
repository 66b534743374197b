/*
 * Keeps one process-wide clock that BeginFrame advances; a negative delta counts as 0, and the
 * time scale affects only game time.
 */
#include "platform/Time.h"

namespace brickyard {

Time::State& Time::state() {
    static State s;
    return s;
}

void Time::BeginFrame(double unscaledDelta) {
    State& s = state();
    s.delta = unscaledDelta < 0.0 ? 0.0 : unscaledDelta;
    s.time += s.delta * s.timeScale;
    s.realtime += s.delta;
    ++s.frame;
}

void Time::Reset() { state() = State{}; }

}  // namespace brickyard
