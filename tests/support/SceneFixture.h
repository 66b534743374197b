/*
 * Gives each test its own scene, with the time reset and the random seed fixed, and steps it by
 * hand in equal frames.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace brickyard::test {

// A fresh scene on a fixed 1/60 s step, as the headless driver runs it.
class SceneFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    SceneFixture() {
        Time::Reset();
        Random::InitState(1);
        scene = std::make_unique<Scene>();
    }
    ~SceneFixture() override {
        scene.reset();
        Time::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(kStep);
    }
    void Advance(double seconds) {
        // Adding a half rounds to the nearest frame: 0.11 s is 6.6 steps, so 7 run, while less
        // than half a step runs none.
        const int frames = static_cast<int>(seconds / kStep + 0.5);
        Frames(frames);
    }
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return scene->CreateGameObject(name, parent);
    }

    std::unique_ptr<Scene> scene;
};

}  // namespace brickyard::test
