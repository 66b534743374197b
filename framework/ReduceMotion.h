#pragma once

namespace brickyard {

// The player's "Reduce motion" choice, stored beside the sound switch, and what the
// system asks for while the player has not chosen (a browser's prefers-reduced-motion).
// Whatever it says is handed to platform/Motion, which the timed motions read.
class ReduceMotion {
public:
    static constexpr const char* kKey = "ReduceMotion";

    // What applies while nothing is stored under "ReduceMotion".
    static void SetSystemDefault(bool reduced);
    static bool SystemDefault();

    // The stored integer (1 reduces motion, any other leaves it in full); without one, the
    // system's wish. Text there is damaged: kept under "ReduceMotion.damaged", logged and
    // dropped, so the system's wish applies again.
    static bool IsOn();
    // Stores the player's choice and applies it.
    static void SetIsOn(bool on);
    // Hands the current choice to platform/Motion.
    static void Apply();
};

}  // namespace brickyard
