#pragma once

namespace brickyard {

// How much the screen moves: in full, or reduced for a player who asks for less motion.
// The timed motions (glides, pauses between the steps of a turn, animation clips) take
// their durations from here; rules never do, so reducing motion changes nothing but what
// is shown. Reduced, every timed motion ends within kReducedSeconds yet still takes a
// frame or two of game time, so completions run in the order they always do and stand
// still while the time scale is 0.
class Motion {
public:
    // Two frames at 60 Hz: the first shows the motion begun, the second its end.
    static constexpr float kReducedSeconds = 2.0f / 60.0f;

    static bool IsReduced();
    static void SetReduced(bool reduced);

    // The duration to play a motion authored as `seconds` for.
    static float Duration(float seconds);
};

}  // namespace brickyard
