#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/BrickTemplates.h"
#include "framework/NumberedBrick.h"
#include "framework/ThemeController.h"
#include "framework/support/FrameStage.h"
#include "framework/support/ProgressFixture.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/Time.h"

namespace brickyard::test {

// A fresh process (store, progress, theme controller) with a scene on a fixed 1/60 s
// step, a board object, and the brick templates registered.
class BrickFixture : public ProgressFixture {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    BrickFixture() {
        Time::Reset();
        Random::InitState(1);
        scene = std::make_unique<Scene>();
        stage = &scene->CreateGameObject("stage").AddComponent<Stage>();
        board = &scene->CreateGameObject("board");
        BrickTemplates::Register();
    }
    ~BrickFixture() override {
        scene.reset();
        Resources::ClearTemplates();
        Time::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(kStep);
    }
    void InFrame(std::function<void()> action, double delta = kStep) {
        stage->action = std::move(action);
        scene->Frame(delta);
    }

    // A numbered brick from the shared template, as a game spawns one.
    NumberedBrick& Spawn(std::int32_t number, std::int32_t colorIndex) {
        const Template* brickTemplate = Resources::LoadTemplate(BrickTemplates::kNumberedBrick);
        auto& brick = Instantiate<NumberedBrick>(*brickTemplate, board);
        brick.SetNumber(number);
        brick.SetColorIndex(colorIndex);
        return brick;
    }

    static ThemeController& Themes() { return ThemeController::Instance(); }

    // Three body colours, two number colours; numbers as text or as two pictures.
    static ThemePreset TestTheme(LabelType type) {
        ThemePreset theme = ThemePreset::Fallback();
        theme.name = type == LabelType::Text ? "Digits" : "Pictures";
        theme.label.labelType = type;
        if (type == LabelType::Sprite) theme.label.collection.sprites = {"pic0", "pic1"};
        theme.spriteColors = {kRed, kGreen, kBlue};
        theme.labelColors = {kBlack, kGrey};
        return theme;
    }

    static constexpr Color kRed{1, 0, 0, 1};
    static constexpr Color kGreen{0, 1, 0, 1};
    static constexpr Color kBlue{0, 0, 1, 1};
    static constexpr Color kBlack{0, 0, 0, 1};
    static constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

    std::unique_ptr<Scene> scene;
    Stage* stage = nullptr;
    GameObject* board = nullptr;
};

}  // namespace brickyard::test
