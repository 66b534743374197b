#pragma once

#include <filesystem>

namespace brickyard {

class Scene;

// The online services' part of the scene. Once per process, on a kept object: the
// main-thread queue, the local remote configuration, the remote switch of the app-open
// advertisement and the launch analytics. In every scene: the connectivity check with
// its blocking panel.
class OnlineServicesScene {
public:
    // Above the launch cover (150), below the advertisements' overlays (200).
    static constexpr int kConnectionSortingOrder = 180;
    static constexpr const char* kKeptRoot = "OnlineServices";
    static constexpr const char* kConnectionRoot = "Connection";

    // `services` is laid over the shipped settings; analytics go into `dataDir`. Call
    // after the ad services are built: the switch uses their mediation service.
    static void Build(Scene& scene, const std::filesystem::path& services,
                      const std::filesystem::path& dataDir);
};

}  // namespace brickyard
