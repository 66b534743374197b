/*
 * Turns authored booster names into shared preset objects, keeping the order of the lines that
 * resolve.
 */
#include "framework/BoosterConfigList.h"

#include "platform/Log.h"

namespace brickyard {

void BoosterConfigList::Resolve(const std::string& owner, PresetCache& cache) {
    std::vector<BoosterConfig> resolved;
    for (auto& config : list) {
        auto found = cache.find(config.boosterName);
        if (found == cache.end()) {
            // A failed load is cached as null too, so a later line with the same name does not
            // load again, though it is still logged and left out.
            found =
                cache.emplace(config.boosterName, BoosterPreset::Load(config.boosterName)).first;
        }
        if (!found->second) {
            Log::Error(owner + ": booster '" + config.boosterName +
                       "' cannot be loaded; it is left out of the booster list");
            continue;
        }
        config.booster = found->second;
        resolved.push_back(std::move(config));
    }
    list = std::move(resolved);
}

}  // namespace brickyard
