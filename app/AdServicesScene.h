#pragma once

#include <filesystem>

namespace brickyard {

class Scene;

// The ad services' part of the scene: the simulated ad network (its overlays drawn
// above everything else) and the ad manager with its loading panel. Both are kept
// across scene loads, so a reload finds them and makes no second manager.
class AdServicesScene {
public:
    // Drawing orders: above the booster lift (100) of the game's screen.
    static constexpr int kLoadingSortingOrder = 150;
    static constexpr int kAdsSortingOrder = 200;

    // Makes both once per process; `overlay` is laid over the shipped service settings.
    static void Build(Scene& scene, const std::filesystem::path& overlay);
};

}  // namespace brickyard
