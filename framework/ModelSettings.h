#pragma once

#include <optional>
#include <string>

#include "framework/GamePreset.h"
#include "platform/Json.h"

namespace brickyard {

// What a game's model is made from: the game's preset (its booster list and last chance)
// and the authored values of its board (assets/Games/<id>.json), which hold the rules'
// settings ("bricksToMerge", "coinProbability", ...). A tool may change either before it
// makes the model.
struct ModelSettings {
    GamePreset preset;
    Json values = Json::object();

    // The settings the window plays the game with: its preset from the presets list and
    // its board's authored values; nullopt (logged) when either cannot be read.
    static std::optional<ModelSettings> Shipped(const std::string& gameId);
};

}  // namespace brickyard
