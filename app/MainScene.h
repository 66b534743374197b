#pragma once

#include <filesystem>
#include <string>

namespace brickyard {

class Scene;

// The authored scene: which objects the screen has, where, and with which authored
// values. The layers below stay free of layout decisions.
class MainScene {
public:
    // Registers the scene builder under GameApp::kMainScene; `game` is shown first,
    // `services` (when set) is laid over the shipped service settings and launch
    // analytics go into `dataDir` (when set).
    static void Register(const std::string& game, const std::filesystem::path& services = {},
                         const std::filesystem::path& dataDir = {});
    static void Build(Scene& scene, const std::string& game,
                      const std::filesystem::path& services = {},
                      const std::filesystem::path& dataDir = {});
};

}  // namespace brickyard
