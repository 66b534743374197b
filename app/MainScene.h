#pragma once

#include <string>

namespace brickyard {

class Scene;

// The authored scene: which objects the screen has, where, and with which authored
// values. The layers below stay free of layout decisions.
class MainScene {
public:
    // Registers the scene builder under GameApp::kMainScene; `game` is shown first.
    static void Register(const std::string& game);
    static void Build(Scene& scene, const std::string& game);
};

}  // namespace brickyard
