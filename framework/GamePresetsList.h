#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/GamePreset.h"

namespace brickyard {

// The games in carousel order, authored as assets/GamePresetsList.json.
struct GamePresetsList {
    std::vector<GamePreset> presets;

    static constexpr const char* kName = "GamePresetsList";

    // Loads the list and resolves its references. A missing or malformed file gives
    // nullopt with a logged error. Within a loaded list every authoring error is logged:
    // a preset whose name is not a game identifier, or repeats an earlier one, is left
    // out; a booster that cannot be loaded is left out of its game's list; an unknown
    // last-chance kind and a template that is not registered are reported and kept.
    static std::optional<GamePresetsList> Load(const std::string& name = kName);

    // The index of the preset with that name, or -1.
    int IndexOf(const std::string& gameId) const;

    template <class V>
    void Visit(V& v) {
        v("presets", presets);
    }
};

}  // namespace brickyard
