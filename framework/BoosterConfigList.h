#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/BoosterConfig.h"

namespace brickyard {

// A game's boosters, in the order of the booster buttons on screen.
struct BoosterConfigList {
    std::vector<BoosterConfig> list;

    // Presets loaded so far, by asset name, so that every list names one shared object
    // per booster.
    using PresetCache = std::map<std::string, std::shared_ptr<const BoosterPreset>>;

    // Fills in each line's preset from its asset name. A line whose preset cannot be
    // loaded is logged (naming `owner`) and left out, so the rest of the game still works.
    void Resolve(const std::string& owner, PresetCache& cache);

    template <class V>
    void Visit(V& v) {
        v("list", list);
    }
};

}  // namespace brickyard
