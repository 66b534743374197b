#pragma once

#include <functional>
#include <utility>

#include "platform/Component.h"
#include "support/SceneFixture.h"

namespace brickyard::test {

// Runs an action from inside a frame's update pass, where the game starts its motions,
// so that "this frame's time" is the time of a real frame.
class Stage : public Component {
public:
    std::function<void()> action;

protected:
    void Update() override {
        if (action) std::exchange(action, {})();
    }
};

class StagedSceneFixture : public SceneFixture {
protected:
    // Runs the action inside the next frame (a step of `delta` seconds).
    void InFrame(std::function<void()> action, double delta = kStep) {
        stage.action = std::move(action);
        scene->Frame(delta);
    }

    Stage& stage = Make("stage").AddComponent<Stage>();
};

}  // namespace brickyard::test
