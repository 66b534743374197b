#pragma once

#include "platform/Template.h"

namespace brickyard {

// The short visual effects the games load by name: the coin won on a merge and the
// explosion bursts of the square and the hexagonal boards. Each plays by itself as soon
// as it is made; the game that makes it destroys it when its time is up (1.5 s for the
// coin, 1 s for a burst), so every clip is over by then.
class EffectTemplates {
public:
    static constexpr const char* kCoinVfx = "CoinVFX";
    static constexpr const char* kDestroyVfx = "DestroyVFX";
    static constexpr const char* kDestroyVfxHex = "DestroyVFX_Hex";

    // Seconds until each effect has faded out completely.
    static constexpr float kCoinDuration = 1.2f;
    static constexpr float kBurstDuration = 0.6f;

    // A coin that pops up, rises and fades.
    static Template::Builder Coin();
    // A flash of the given sprite ("Circle", "Hexagon") under a spark, both growing and
    // fading, stretched over whatever size the game gives the effect.
    static Template::Builder Burst(const char* flashSprite);

    static void Register();
};

}  // namespace brickyard
