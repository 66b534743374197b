#pragma once

#include <filesystem>
#include <string>

namespace brickyard {

class Scene;

// The authored scene: which objects the screen has, where, and with which authored
// values. The layers below stay free of layout decisions.
class MainScene {
public:
    // Registers the scene builder under GameApp::kMainScene; `game` is shown first and
    // `services` (when set) is laid over the shipped ad-service settings.
    static void Register(const std::string& game, const std::filesystem::path& services = {});
    static void Build(Scene& scene, const std::string& game, const std::filesystem::path& services = {});
};

}  // namespace brickyard
