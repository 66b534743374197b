#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/BoostersController.h"
#include "framework/EffectTemplates.h"
#include "framework/FigureController.h"
#include "framework/Grid.h"
#include "framework/NumberedBrick.h"
#include "framework/UserProgress.h"
#include "framework/boosters/RemoveFigure.h"
#include "framework/support/BoardPicture.h"
#include "framework/support/ProgressFixture.h"
#include "games/make10/FiguresMake10.h"
#include "games/make10/GameController_Make10.h"
#include "games/make10/Make10Scene.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "support/UiFixture.h"

namespace brickyard::test {

// Shapes of the table, by name.
enum Shape : std::int32_t {
    kSingle = 0,
    kBar2 = 1,
    kBar3 = 2,
    kCorner = 3,
    kSquare = 4,
};

inline int ShapeBricks(std::int32_t shape) {
    int bricks = 0;
    for (const auto& row : FiguresMake10::Figures().at(static_cast<std::size_t>(shape))) {
        bricks += static_cast<int>(std::count(row.begin(), row.end(), 1));
    }
    return bricks;
}

// A fresh process with the Make-10 game composed from its authored layout, on a screen
// whose event system dispatches at once. Boards are drawn as rows of numbers
// (BoardPicture), 0 for an empty cell.
class Make10Fixture : public FreshProgress, public UiFixture {
protected:
    Make10Fixture() {
        layout = Make10Scene::LoadLayout();
        Make10Scene::Register(layout);
        EffectTemplates::Register();
    }
    ~Make10Fixture() override {
        scene.reset();
        Resources::ClearTemplates();
    }
    // A case that expects an error line takes it out of the capture itself.
    void TearDown() override {
        EXPECT_EQ(quiet.Errors(), std::vector<std::string>{}) << "errors logged";
    }

    // Creates the game as the selector does and lets it start.
    GameController_Make10& StartGame() {
        GameObject& root = Instantiate(*Resources::LoadTemplate(Make10Scene::kTemplate), nullptr);
        root.SetName(Make10Scene::kGameId);
        game = root.GetComponent<GameController_Make10>();
        GameOverCount = 0;
        game->GameOver.Subscribe([this] { ++GameOverCount; });
        Frames(1);
        return *game;
    }
    // The selector shows another game (or the scene reloads): the controller goes.
    void CloseGame() {
        DestroyImmediate(game->gameObject());
        game = nullptr;
        Frames(1);
    }

    GameStateMake10& State() const { return *game->gameState; }
    FigureController& Slot(int i) const {
        return *game->figureControllers.at(static_cast<std::size_t>(i));
    }
    int SlotCount() const { return static_cast<int>(game->figureControllers.size()); }

    // Replaces the board by the picture in the record, and the game resumes it (old
    // bricks go at frame end).
    void SetBoard(const Grid<int>& picture) {
        std::vector<std::int32_t> stored;
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            for (std::int32_t y = 0; y < picture.Height(); ++y) stored.push_back(picture.at(x, y));
        }
        State().SetField(stored);
        game->StartGame();
    }
    Grid<int> Board() const { return game->Values(); }
    int BrickObjectsOnBoard() const {
        int count = 0;
        for (const auto& child : game->fieldTransform->gameObject().Children()) {
            if (child && child->GetComponent<NumberedBrick>() &&
                !child->GetComponent<NumberedBrick>()->IsDestroyed())
                ++count;
        }
        return count;
    }
    std::vector<int> Numbers(int i) const {
        std::vector<int> numbers;
        for (const auto& brick : Slot(i).bricks) numbers.push_back(brick->Number());
        return numbers;
    }
    // What the counters show, columns left to right and rows bottom up.
    std::vector<int> ColumnCounters() const {
        std::vector<int> shown;
        for (const auto& counter : game->columnNumbers) shown.push_back(counter->Value());
        return shown;
    }
    std::vector<int> RowCounters() const {
        std::vector<int> shown;
        for (const auto& counter : game->rawNumbers) shown.push_back(counter->Value());
        return shown;
    }

    // Puts a figure of our choosing into a slot of the record, as a deal would, and the
    // game resumes it.
    void Deal(int i, std::int32_t shape, float rotation, std::vector<std::int32_t> numbers) {
        SetSlot(i, shape, rotation, std::move(numbers));
    }
    // Leaves a slot used up.
    void Use(int i) {
        SetSlot(i, -1, State().GetFigureRotations().at(static_cast<std::size_t>(i)), {});
    }
    void SetSlot(int i, std::int32_t shape, float rotation, std::vector<std::int32_t> numbers) {
        const auto slot = static_cast<std::size_t>(i);
        std::vector<std::int32_t> shapes = State().GetFigures();
        std::vector<float> turns = State().GetFigureRotations();
        std::vector<FigureState> states = State().GetFiguresIndexes();
        shapes.at(slot) = shape;
        turns.at(slot) = rotation;
        states.at(slot).State = std::move(numbers);
        State().SetFigures(shapes, states, turns);
        game->StartGame();
    }

    // The world point of a cell's centre.
    Vec2 CellWorld(Coords cell) const {
        const RectTransform& field = *game->fieldTransform;
        const Vec2 local = field.RectMin() + game->GetBrickPosition({static_cast<float>(cell.x),
                                                                     static_cast<float>(cell.y)});
        return field.LocalToWorld().Apply(local);
    }
    // The lower-left corner of the figure's bricks in world units.
    static Vec2 FigureMin(const FigureController& slot) {
        Vec2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        for (const auto& brick : slot.bricks) {
            const Vec2 p = brick->rectTransform().position();
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        }
        return min;
    }

    // Drags a slot's figure with the finger so that the lower-left corner of its bounding
    // box ends over the cell, and lets go there.
    void DropOn(int i, Coords cell) {
        FigureController& slot = Slot(i);
        const Vec2 finger = slot.slotRect().position();
        Down(finger);
        Advance(0.1);  // lifted above the finger, at full scale
        const Vec2 to = finger + (CellWorld(cell) - FigureMin(slot));
        MoveTo(finger + Vec2{0, 300});  // well past the drag threshold, however near the cell
        MoveTo(to);
        Frames(1);
        Up(to);
    }

    // Arms a booster as the selector does, taps the target and disarms it when the
    // inventory hears of it: the success it heard, or nothing when it heard nothing.
    std::optional<bool> UseBooster(BoosterType type, Component* target) {
        auto preset = std::make_shared<BoosterPreset>();
        preset->name = "Test";
        preset->Type = type;
        BoostersController& boosters = BoostersController::Instance();
        boosters.SetCurrentBooster(preset);
        std::optional<bool> heard;
        const Subscription listening = boosters.BoosterProceeded.Subscribe(
            [&](const BoosterPreset&, bool success) { heard = success; });
        game->HighlightBoosterTarget(type, true);
        game->OnHighlightedTargetClick(target);
        if (heard) game->HighlightBoosterTarget(type, false);
        boosters.BoosterProceeded.Unsubscribe(listening);
        return heard;
    }

    // Lets every chain, slide and animation run out.
    void Settle() { Advance(5.0); }

    Make10Layout layout;
    GameController_Make10* game = nullptr;
    int GameOverCount = 0;
};

}  // namespace brickyard::test
