/*
 * Runs the shared game controller on a small test game and checks boosters, undo, last chances,
 * highlighting, board geometry and coin wins. The fixture builds a scene with a 5 by 5 board; a
 * test draws numbers on it, arms a booster, taps a target and reads the numbers back. The board's
 * cells and the brick objects in the scene are separate: a brick can be off the board and still be
 * seen, and several tests depend on that difference. Effects and delayed steps progress only as
 * the test runs frames, so what is checked before and after a frame count matters. Counters in the
 * test game show which callbacks the controller made.
 */
#include <gtest/gtest.h>

#include <set>

#include "framework/BaseGameController.h"
#include "framework/BoosterPreset.h"
#include "framework/BoostersController.h"
#include "framework/GameSounds.h"
#include "framework/SoundCollection.h"
#include "framework/GameState.h"
#include "framework/NumberedBrick.h"
#include "framework/SortingOrderApplier.h"
#include "framework/UserProgress.h"
#include "framework/boosters/ClearCrossLines.h"
#include "framework/boosters/ClearHorizontalLines.h"
#include "framework/boosters/ClearNumber.h"
#include "framework/boosters/ClearNumbers.h"
#include "platform/AudioBackend.h"
#include "platform/Canvas.h"
#include "platform/Resources.h"
#include "support/BoardPicture.h"
#include "support/BrickFixture.h"

namespace brickyard {
namespace {

// The smallest game: the board comes from the record, saving writes it back.
class TestBoard : public BaseGameController<GameState> {
public:
    // Lets a test see whether a booster restarted the board.
    int starts = 0;
    int saves = 0;
    int boostersComplete = 0;
    // IsBoosterEffectPending() at each OnBoostersComplete.
    std::vector<bool> pendingAtComplete;
    int lastChancesCompleted = 0;

    // Rebuilds the board from the stored list, which runs column by column: on a 5 by 5 board cell
    // (3, 2) is entry 3 * 5 + 2 = 17. A zero, or a cell past the end of a short or empty list,
    // stays empty.
    void StartGame() override {
        ++starts;
        const auto stored = gameState->GetField();
        for (std::int32_t x = 0; x < bricksCount.x; ++x) {
            for (std::int32_t y = 0; y < bricksCount.y; ++y) {
                const std::size_t i = static_cast<std::size_t>(x * bricksCount.y + y);
                field.at(x, y) = nullptr;
                if (i < stored.size() && stored[i] > 0) Spawn({x, y}, stored[i]);
            }
        }
    }
    // Must write in the same column-by-column order that StartGame reads, with 0 for an empty
    // cell, or an undone board would come back with its bricks moved.
    void SaveGame() override {
        ++saves;
        std::vector<std::int32_t> stored;
        for (std::int32_t x = 0; x < bricksCount.x; ++x) {
            for (std::int32_t y = 0; y < bricksCount.y; ++y) {
                const NumberedBrick* brick = field.at(x, y).Get();
                stored.push_back(brick ? brick->Number() : 0);
            }
        }
        gameState->SetField(stored);
    }
    void OnLastChanceCompleted() override { ++lastChancesCompleted; }
    void OnBoostersComplete() override {
        ++boostersComplete;
        // Read before the base handler runs, so the entry shows the state in which the controller
        // made the call.
        pendingAtComplete.push_back(IsBoosterEffectPending());
        BaseGameController<GameState>::OnBoostersComplete();
    }

    // Puts a brick both in the scene and in the cell. With its anchors at the parent's lower-left
    // corner, the position from GetBrickPosition is measured from there. Whatever the cell
    // referred to before is replaced in the field but not destroyed.
    NumberedBrick& Spawn(Coords cell, std::int32_t number) {
        auto& brick = Instantiate<NumberedBrick>(*brickPrefab, &fieldTransform->gameObject());
        brick.transform().SetAnchors({0, 0});
        brick.transform().anchoredPosition = GetBrickPosition({static_cast<float>(cell.x), static_cast<float>(cell.y)});
        brick.SetNumber(number);
        field.at(cell) = brick;
        return brick;
    }
};

// Gives each test a fresh board of 5 by 5 cells, a silent audio backend that records what was
// played, and helpers to draw, read and count bricks.
class BaseGameControllerTest : public test::BrickFixture {
protected:
    BaseGameControllerTest() {
        audio = std::make_shared<NullAudioBackend>();
        AudioBackend::SetInstance(audio);
        // An effect without content is enough: the tests look at its place, size and lifetime.
        Resources::RegisterTemplate("DestroyVFX", [](GameObject&) {});
        auto& canvas = scene->CreateGameObject("Canvas");
        canvas.rectTransform().Stretch();
        canvas.AddComponent<Canvas>();
        game = &MakeBoard(canvas, {5, 5});
        UserProgress::Current().SetCurrentGameId("Test");
    }
    // The backend is installed globally, so it is removed again and does not reach the next test.
    ~BaseGameControllerTest() override { AudioBackend::SetInstance(nullptr); }

    // Builds a board of 100-unit cells with its lower-left corner at (100, 200), so cell (0, 0) is
    // centred on (150, 250) in the world. Some tests call it again for boards of other sizes on
    // the same canvas.
    TestBoard& MakeBoard(GameObject& canvas, Coords size) {
        auto& boardRect = scene->CreateGameObject("Field", &canvas);
        auto& rect = boardRect.rectTransform();
        rect.SetAnchors({0, 0});
        rect.pivot = {0, 0};
        rect.anchoredPosition = {100, 200};
        rect.sizeDelta = {100.0f * static_cast<float>(size.x), 100.0f * static_cast<float>(size.y)};
        auto& controller = scene->CreateGameObject("Test", &canvas).AddComponent<TestBoard>();
        controller.bricksCount = size;
        controller.fieldTransform = rect;
        controller.brickPrefab = Resources::LoadTemplate(BrickTemplates::kNumberedBrick);
        controller.soundCollection = GameSounds::Add(controller.gameObject());
        // Has to match bricksCount, since the loops here run to bricksCount and index the field
        // with it.
        controller.field = BrickField(size);
        controller.gameState = std::make_shared<GameState>();
        UserProgress::Current().SetGameState("Test", controller.gameState);
        return controller;
    }

    // Adds bricks for the positive numbers and leaves other cells as they are, so drawing over a
    // used board does not clear it. The last row of a picture is y = 0: in {{0, 2}, {4, 0}} the 4
    // lands on (0, 0) and the 2 on (1, 1).
    void Draw(TestBoard& board, const Grid<int>& picture) {
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            for (std::int32_t y = 0; y < picture.Height(); ++y) {
                if (picture.at(x, y) > 0) board.Spawn({x, y}, picture.at(x, y));
            }
        }
    }
    // The numbers of the board's lower-left corner of the picture's size (the whole board
    // by default).
    static Grid<int> Numbers(const TestBoard& board, Coords size = {0, 0}) {
        // A width of 0 stands for the whole board.
        Grid<int> numbers(size.x > 0 ? size : board.bricksCount);
        for (std::int32_t x = 0; x < numbers.Width(); ++x) {
            for (std::int32_t y = 0; y < numbers.Height(); ++y) {
                const NumberedBrick* brick = board.field.at(x, y).Get();
                numbers.at(x, y) = brick ? brick->Number() : 0;
            }
        }
        return numbers;
    }

    // Arms a booster of the kind with `count` in stock, as the selector does.
    std::shared_ptr<BoosterPreset> Arm(BoosterType type, int count = 1) {
        auto preset = std::make_shared<BoosterPreset>();
        preset->name = "B" + std::to_string(static_cast<int>(type));
        preset->Type = type;
        auto& boosters = BoostersController::Instance();
        // The stock is built up through purchases, one per use, before the booster becomes the
        // current one.
        for (int i = 0; i < count; ++i) UserProgress::Current().OnItemPurchased(boosters.ItemName(*preset));
        boosters.SetCurrentBooster(preset);
        game->HighlightBoosterTarget(type, true);
        return preset;
    }
    static int Count(const BoosterPreset& preset) {
        return BoostersController::Instance().GetBoosterPurchaseCount(preset);
    }
    // The bricks still seen on the board, those on their way out included.
    static int BricksUnder(const TestBoard& board) {
        int count = 0;
        // Goes through the scene's children instead of the field, so a brick whose cell is already
        // empty still counts until it is destroyed.
        for (const auto& child : board.fieldTransform->gameObject().Children()) {
            const GameObject* object = child.Get();
            const auto* brick = object ? object->GetComponent<NumberedBrick>() : nullptr;
            count += brick && !brick->IsDestroyed() ? 1 : 0;
        }
        return count;
    }

    // Kept so that tests can read playCount and lastClip.
    std::shared_ptr<NullAudioBackend> audio;
    // Owned by the scene, not by the fixture.
    TestBoard* game = nullptr;
};

TEST_F(BaseGameControllerTest, NeighbourhoodsInTheirOrder) {
    const struct {
        Coords cell;
        std::vector<Coords> edges;
        std::vector<Coords> area;
    } cases[] = {
        {{0, 0}, {{0, 1}, {1, 0}}, {{0, 1}, {1, 0}, {1, 1}}},
        {{2, 2},
         {{2, 3}, {2, 1}, {1, 2}, {3, 2}},
         {{2, 3}, {2, 1}, {1, 2}, {3, 2}, {1, 3}, {3, 3}, {1, 1}, {3, 1}}},
        {{4, 4}, {{4, 3}, {3, 4}}, {{4, 3}, {3, 4}, {3, 3}}},
    };
    // The order is compared too: y + 1, y - 1, x - 1, x + 1, and for the area then the diagonals,
    // upper pair first and left before right. Cells off the board are left out, so a corner has 2
    // edge neighbours and 3 in its area.
    for (const auto& c : cases) {
        EXPECT_EQ(game->GetAdjacentCoords(c.cell), c.edges) << c.cell;
        EXPECT_EQ(game->GetAdjacentAreaCoords(c.cell), c.area) << c.cell;
    }
}

TEST_F(BaseGameControllerTest, GeometryOfTheBoard) {
    EXPECT_EQ(game->GetBrickSize(), Vec2(100, 100));
    EXPECT_EQ(game->GetWorldBrickSize(), Vec2(100, 100));
    // Column 2 starts at 200 and row 1 at 100; half a brick more gives the centre.
    EXPECT_EQ(game->GetBrickPosition({2, 1}), Vec2(250, 150));  // the template's pivot is its centre
    const struct {
        Vec2 world;
        Coords cell;
    } cases[] = {
        {{150, 250}, {0, 0}},  {{350, 450}, {2, 2}},
        {{200, 250}, {0, 0}},  // halfway between columns 0 and 1: the even one
        {{300, 250}, {2, 0}},  // halfway between 1 and 2
        {{150, 150}, {0, -1}}, // off the board: not clamped
        {{1000, 250}, {8, 0}},
    };
    // The expected cells follow from taking off the board's corner, dividing by 100, taking off
    // the pivot's half and rounding halves to the even number. For x = 300 that is 2 - 0.5 = 1.5,
    // so 2; for x = 1000 it is 8.5, so 8, which lies beyond the 5 columns.
    for (const auto& c : cases) {
        EXPECT_EQ(game->BrickPositionToCoords(c.world, {0.5f, 0.5f}), c.cell) << c.world.x << "," << c.world.y;
    }
}

TEST_F(BaseGameControllerTest, HighlightingLiftsTheRightTargetsAndLowersThem) {
    Draw(*game, test::BoardPicture({{0, 2}, {4, 0}}));
    // Lifted means drawn at the highlight order through a canvas of its own; a canvas without
    // overrideSorting does not count.
    auto lifted = [&](const GameObject& object) {
        const auto* canvas = object.GetComponent<Canvas>();
        return canvas && canvas->overrideSorting && canvas->sortingOrder == game->HighlightSortingOrder();
    };
    game->HighlightBoosterTarget(BoosterType::ClearNumber, true);
    EXPECT_TRUE(game->isBoosterSelected);
    EXPECT_TRUE(lifted(game->field.at(0, 0)->gameObject()));
    EXPECT_TRUE(lifted(game->field.at(1, 1)->gameObject()));
    // ClearNumber is aimed at bricks, so they are lifted and the field is not; for Explosion
    // further down the field itself is lifted.
    EXPECT_FALSE(lifted(game->fieldTransform->gameObject()));
    game->HighlightBoosterTarget(BoosterType::ClearNumber, false);
    // Lowering is checked one frame after the call, not within it.
    Frames(1);
    EXPECT_FALSE(game->isBoosterSelected);
    EXPECT_FALSE(lifted(game->field.at(0, 0)->gameObject()));

    game->HighlightBoosterTarget(BoosterType::Explosion, true);
    EXPECT_TRUE(lifted(game->fieldTransform->gameObject()));
    game->HighlightBoosterTarget(BoosterType::Explosion, false);
    Frames(1);
    EXPECT_FALSE(lifted(game->fieldTransform->gameObject()));
}

TEST_F(BaseGameControllerTest, ATapWithNothingArmedChangesNothing) {
    Draw(*game, test::BoardPicture({{2, 2}, {2, 2}}));
    // The brick is a valid target, so it is the missing booster that keeps the sound, the board
    // and the undo history untouched.
    game->OnHighlightedTargetClick(game->field.at(0, 0).Get());
    EXPECT_EQ(audio->playCount, 0);
    EXPECT_EQ(Numbers(*game, {2, 2}), test::BoardPicture({{2, 2}, {2, 2}}));
    EXPECT_TRUE(game->gameState->FieldSaves().empty());
}

TEST_F(BaseGameControllerTest, ClearNumberOnATappedBrick) {
    Draw(*game, test::BoardPicture({
                    {2, 4, 0, 0, 0},
                    {0, 2, 0, 0, 0},
                    {0, 0, 0, 0, 0},
                    {0, 0, 0, 0, 0},
                    {8, 0, 0, 0, 2},
                }));
    game->SaveGame();
    const auto preset = Arm(BoosterType::ClearNumber, 2);
    // The tapped brick is the 2 in the lower right corner. The 2s at (0, 4) and (1, 3) go with it,
    // while the 4 and the 8 stay.
    game->OnHighlightedTargetClick(game->field.at(4, 0).Get());
    EXPECT_EQ(audio->lastClip, "Destroying");
    EXPECT_EQ(Numbers(*game), test::BoardPicture({
                                  {0, 4, 0, 0, 0},
                                  {0, 0, 0, 0, 0},
                                  {0, 0, 0, 0, 0},
                                  {0, 0, 0, 0, 0},
                                  {8, 0, 0, 0, 0},
                              }));
    EXPECT_EQ(game->gameState->FieldSaves().size(), 1u);  // the booster can be undone
    EXPECT_EQ(game->boostersComplete, 1);
    // Two were in stock and one tap spends one.
    EXPECT_EQ(Count(*preset), 1);
}

TEST_F(BaseGameControllerTest, ABoosterWithNothingToActOnIsNotSpentAndStaysArmed) {
    const Grid<int> board = test::BoardPicture({
        {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 2},
        {0, 0, 0, 0, 4},
    });
    Draw(*game, board);
    game->SaveGame();
    // A brick on screen over the empty top-left corner that is on no cell of the board,
    // as one walking into a merge is.
    NumberedBrick& gone = game->Spawn({0, 4}, 4);
    // Empties the cell but leaves the brick in the scene, so it can still be tapped. Its
    // surroundings suit the cases below: row 4, column 0 and the cells next to (0, 4) are empty,
    // and the board's two bricks are at (4, 0) and (4, 1).
    game->field.at(0, 4) = nullptr;
    const struct {
        const char* name;
        BoosterType type;
        Component* target;
    } cases[] = {
        {"ClearBrick without a target", BoosterType::ClearBrick, nullptr},
        {"ClearBrick on a brick off the board", BoosterType::ClearBrick, &gone},
        {"ClearNumber without a target", BoosterType::ClearNumber, nullptr},
        {"Explosion far from every brick", BoosterType::Explosion, &gone},
        {"ClearHorizontalLine on an empty row", BoosterType::ClearHorizontalLine, &gone},
        {"ClearVerticalLine on an empty column", BoosterType::ClearVerticalLine, &gone},
        {"RemoveFigure without a figure", BoosterType::RemoveFigure, &gone},
        {"Undo without history", BoosterType::Undo, nullptr},
    };
    // Counts over the whole table, so one booster going through also fails the cases after it.
    int proceeded = 0;
    BoostersController::Instance().BoosterProceeded.Subscribe(
        [&](const BoosterPreset&, bool) { ++proceeded; });
    for (const auto& c : cases) {
        const auto preset = Arm(c.type, 1);
        // Read instead of taken to be 1, because ClearBrick and ClearNumber style cases can arm a
        // kind again whose earlier stock was not spent.
        const int stock = Count(*preset);
        InFrame([&] { game->OnHighlightedTargetClick(c.target); });
        EXPECT_EQ(Numbers(*game), board) << c.name;
        EXPECT_EQ(Count(*preset), stock) << c.name;
        EXPECT_EQ(proceeded, 0) << c.name;
        EXPECT_TRUE(game->isBoosterSelected) << c.name;
        EXPECT_TRUE(game->gameState->FieldSaves().empty()) << c.name;
        EXPECT_EQ(game->boostersComplete, 0) << c.name;
        EXPECT_EQ(game->starts, 0) << c.name;
        // Lowers the target so the next case starts with nothing selected and its
        // isBoosterSelected check means something.
        game->HighlightBoosterTarget(c.type, false);
    }
}

TEST_F(BaseGameControllerTest, ABrickBoosterActsOnTheBrickWhereverItIsShown) {
    // The brick in (3, 0) is shown over (1, 0), as one is while it walks there.
    const struct {
        const char* name;
        BoosterType type;
        Grid<int> after;
    } cases[] = {
        {"ClearBrick", BoosterType::ClearBrick,
         test::BoardPicture({{0, 8, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}})},
        {"ClearNumber", BoosterType::ClearNumber,
         test::BoardPicture({{0, 8, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}})},
        {"ClearVerticalLine", BoosterType::ClearVerticalLine,
         test::BoardPicture({{0, 8, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}})},
    };
    for (const auto& c : cases) {
        // Bricks left from the previous case are destroyed as well as taken off the field;
        // emptying the cells alone would leave them in the scene.
        for (std::int32_t x = 0; x < 5; ++x) {
            for (std::int32_t y = 0; y < 5; ++y) {
                if (NumberedBrick* brick = game->field.at(x, y).Get()) brick->Destroy();
                game->field.at(x, y) = nullptr;
            }
        }
        Draw(*game, test::BoardPicture({{0, 8, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 2}}));
        NumberedBrick& walking = *game->field.at(3, 0);
        // Moves the picture only; the field still has the brick in (3, 0). A column chosen by what
        // is shown would be column 1 and take the 8. Column 3 is the right one, and both its 2s
        // go.
        walking.transform().anchoredPosition = game->GetBrickPosition({1, 0});
        const auto preset = Arm(c.type, 1);
        InFrame([&] { game->OnHighlightedTargetClick(&walking); });
        EXPECT_EQ(Numbers(*game, {4, 3}), c.after) << c.name;
        EXPECT_EQ(Count(*preset), 0) << c.name;
        game->HighlightBoosterTarget(c.type, false);
    }
}

TEST_F(BaseGameControllerTest, UndoStepsBackOneSavedState) {
    Draw(*game, test::BoardPicture({{2, 0}, {0, 4}}));
    game->SaveGame();
    // Puts the board with the 2 into the history. The change to 8 and the save after it make the
    // current record differ, so the undo has something to bring back.
    game->SaveGameState();
    game->field.at(0, 1)->SetNumber(8);
    game->SaveGame();
    const auto preset = Arm(BoosterType::Undo, 1);
    InFrame([&] { game->OnHighlightedTargetClick(nullptr); });
    EXPECT_EQ(Numbers(*game, {2, 2}), test::BoardPicture({{2, 0}, {0, 4}}));
    EXPECT_EQ(Count(*preset), 0);
}

TEST_F(BaseGameControllerTest, CornerExplosionClearsFourCellsAndCompletesTwice) {
    Draw(*game, test::BoardPicture({
                    {2, 2, 2, 2, 2},
                    {2, 2, 2, 2, 2},
                    {2, 2, 2, 2, 2},
                    {2, 2, 2, 2, 2},
                    {2, 2, 2, 2, 2},
                }));
    const auto preset = Arm(BoosterType::Explosion, 1);
    GameObject* effect = nullptr;
    // The effect is looked up in the same frame as the tap, before it can end.
    InFrame([&] {
        game->OnHighlightedTargetClick(game->field.at(0, 0).Get());
        effect = game->fieldTransform->gameObject().Find("DestroyVFX");
    });
    ASSERT_NE(effect, nullptr);
    // The effect is destroyed during the frames below, so its end is checked through a reference
    // that turns null, not through the raw pointer.
    Ref<GameObject> effectRef(*effect);
    EXPECT_EQ(effect->rectTransform().anchoredPosition, game->GetBrickPosition({0, 0}));
    // Three cells of 100 each way: the target and its neighbours, even where a corner cuts the
    // area to 4 cells.
    EXPECT_EQ(effect->rectTransform().sizeDelta, Vec2(300, 300));
    // The whole area leaves the board at once, so the board stored with the booster's
    // spending is the one after the blast; its bricks are seen to go 0.25 s later.
    for (const Coords c : {Coords{0, 0}, Coords{1, 0}, Coords{0, 1}, Coords{1, 1}})
        EXPECT_TRUE(game->field.at(c).IsNull()) << c.x << ", " << c.y;
    // Diagonal to (1, 1) and two cells from the target, so just outside the blast.
    EXPECT_FALSE(game->field.at(2, 2).IsNull());
    EXPECT_EQ(BricksUnder(*game), 25) << "the neighbours are still seen, the target going";
    EXPECT_EQ(game->boostersComplete, 1);
    Frames(15);
    int empty = 0;
    const auto numbers = Numbers(*game);
    for (std::int32_t x = 0; x < 5; ++x) {
        for (std::int32_t y = 0; y < 5; ++y) empty += numbers.at(x, y) == 0 ? 1 : 0;
    }
    EXPECT_EQ(empty, 4);
    EXPECT_TRUE(numbers.at(1, 1) == 0 && numbers.at(0, 1) == 0 && numbers.at(1, 0) == 0);
    Frames(45);
    EXPECT_TRUE(effectRef.IsNull());
    // The 4 bricks of the area have now left the scene too: 25 - 4 = 21.
    EXPECT_EQ(BricksUnder(*game), 21);
    EXPECT_EQ(game->boostersComplete, 2);
    // The first call comes before the blast reached the neighbours, the second after.
    EXPECT_EQ(game->pendingAtComplete, (std::vector<bool>{true, false}));
    EXPECT_FALSE(game->IsBoosterEffectPending());
    EXPECT_EQ(Count(*preset), 0);
}

TEST_F(BaseGameControllerTest, AnUndoDuringAnExplosionKeepsTheRestoredBoard) {
    const Grid<int> full = test::BoardPicture({
        {2, 2, 2, 2, 2},
        {2, 2, 2, 2, 2},
        {2, 2, 2, 2, 2},
        {2, 2, 2, 2, 2},
        {2, 2, 2, 2, 2},
    });
    Draw(*game, full);
    // Stores the full board, which the booster then puts into the history; the undo below restores
    // it.
    game->SaveGame();
    Arm(BoosterType::Explosion, 1);
    InFrame([&] { game->OnHighlightedTargetClick(game->field.at(2, 2).Get()); });
    game->HighlightBoosterTarget(BoosterType::Explosion, false);
    EXPECT_EQ(game->boostersComplete, 1);
    // Short enough that the delayed part of the blast is still to come when the undo arrives.
    Frames(5);  // the area is still waiting to go
    Arm(BoosterType::Undo, 1);
    InFrame([&] { game->OnHighlightedTargetClick(nullptr); });
    game->HighlightBoosterTarget(BoosterType::Undo, false);
    EXPECT_EQ(Numbers(*game), full);
    EXPECT_FALSE(game->IsBoosterEffectPending()) << "the restored board has no blast coming";
    // Long enough for the delayed removal and the end of the effect, as in the corner test, so a
    // blast that survived the undo would show up here.
    Frames(60);
    // The explosion belonged to the board the undo threw away.
    EXPECT_EQ(Numbers(*game), full);
    // The corner explosion reaches 2. Here the second call belongs to the cancelled blast and does
    // not come, and the undo adds none.
    EXPECT_EQ(game->boostersComplete, 1);
    EXPECT_EQ(game->fieldTransform->gameObject().Find("DestroyVFX"), nullptr)
        << "the effect still goes";
}

TEST_F(BaseGameControllerTest, LastChanceLinesAreCentredOnTheBoard) {
    auto& canvas = *scene->Find("Canvas");
    const struct {
        std::int32_t rows;
        std::set<std::int32_t> cleared;
    } cases[] = {{8, {3, 4}}, {7, {2, 3}}};
    // The first line is (rows - lines) / 2 rounded down: (8 - 2) / 2 = 3 clears rows 3 and 4, and
    // (7 - 2) / 2 = 2 clears rows 2 and 3.
    for (const auto& c : cases) {
        TestBoard& board = MakeBoard(canvas, {3, c.rows});
        for (std::int32_t x = 0; x < 3; ++x) {
            for (std::int32_t y = 0; y < c.rows; ++y) board.Spawn({x, y}, 2);
        }
        LastChance offer;
        offer.LastChanceType = LastChanceType::LinesHorizontal;
        offer.LinesCount = 2;
        board.LastChance(offer);
        // Clearing lines completes within the call, with no frames run, unlike the explosion
        // further down.
        EXPECT_EQ(board.lastChancesCompleted, 1);
        for (std::int32_t y = 0; y < c.rows; ++y) {
            // Column 1 stands for the whole row.
            EXPECT_EQ(board.field.at(1, y).IsNull(), c.cleared.count(y) > 0) << c.rows << " rows, row " << y;
        }
    }
}

TEST_F(BaseGameControllerTest, LastChanceNumbersAndAnOversizedLineCount) {
    Draw(*game, test::BoardPicture({
                    {2, 4, 8, 16, 32},
                    {1, 0, 0, 0, 0},
                    {0, 0, 0, 0, 0},
                    {0, 0, 0, 0, 0},
                    {0, 0, 0, 0, 64},
                }));
    game->LastChance(LastChance{});  // Numbers, up to 4
    EXPECT_EQ(Numbers(*game), test::BoardPicture({
                                  {0, 0, 8, 16, 32},
                                  {0, 0, 0, 0, 0},
                                  {0, 0, 0, 0, 0},
                                  {0, 0, 0, 0, 0},
                                  {0, 0, 0, 0, 64},
                              }));
    LastChance tooMany;
    tooMany.LastChanceType = LastChanceType::LinesVertical;
    // More lines than the 5 columns: the count is cut to the board, so it ends up empty and
    // nothing is thrown.
    tooMany.LinesCount = 9;
    game->LastChance(tooMany);
    EXPECT_EQ(Numbers(*game), Grid<int>(5, 5));
    // One completion for each of the two offers.
    EXPECT_EQ(game->lastChancesCompleted, 2);
}

TEST_F(BaseGameControllerTest, LastChanceExplosionContinuesWhenTheEffectEnds) {
    Draw(*game, test::BoardPicture({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 2, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}));
    LastChance offer;
    offer.LastChanceType = LastChanceType::Explosion;
    InFrame([&] { game->LastChance(offer); });
    EXPECT_TRUE(game->field.at(2, 2).IsNull());
    // The centre brick leaves the board at once, but the game may go on only after the effect, so
    // the completion is not reported yet.
    EXPECT_EQ(game->lastChancesCompleted, 0);
    Frames(60);
    EXPECT_EQ(game->lastChancesCompleted, 1);
}

TEST_F(BaseGameControllerTest, LineAndCrossActionsVisitTheirCells) {
    auto& canvas = *scene->Find("Canvas");
    const struct {
        Coords size;
        int cleared;
    } crosses[] = {{{5, 5}, 9}, {{8, 8}, 15}};
    // The middle row and column share one cell, so a cross clears width + height - 1 cells: 5 + 5
    // - 1 = 9 and 8 + 8 - 1 = 15.
    for (const auto& c : crosses) {
        TestBoard& board = MakeBoard(canvas, c.size);
        for (std::int32_t x = 0; x < c.size.x; ++x) {
            for (std::int32_t y = 0; y < c.size.y; ++y) board.Spawn({x, y}, 2);
        }
        ClearCrossLines::Execute(board.field);
        int empty = 0;
        for (std::int32_t x = 0; x < c.size.x; ++x) {
            for (std::int32_t y = 0; y < c.size.y; ++y) empty += board.field.at(x, y).IsNull() ? 1 : 0;
        }
        EXPECT_EQ(empty, c.cleared);
        // With an even size the later of the two middle lines is used: 8 / 2 = 4.
        EXPECT_TRUE(board.field.at(c.size.x / 2, 0).IsNull());
        EXPECT_TRUE(board.field.at(0, c.size.y / 2).IsNull());
    }
    // Nothing was drawn on this board, so these two calls pass simply by returning without an
    // exception.
    ClearNumber::Execute(game->field, 7);    // no brick carries it
    ClearNumbers::Execute(game->field, -1);  // below every number
    // The action does not cut its lines to the board as LastChance does, so its caller must pass a
    // range that fits.
    EXPECT_THROW(ClearHorizontalLines::Execute(game->field, 4, 2), std::out_of_range);  // caller error
}

TEST_F(BaseGameControllerTest, TryWinCoinPaysByChanceAndShowsTheEffectBesideTheBoard) {
    int effects = 0;
    // The callback runs when the template is built into an object, which makes it a count of the
    // effects shown.
    Resources::RegisterTemplate("CoinVFX", [&effects](GameObject&) { ++effects; });
    UserProgress& progress = UserProgress::Current();
    const std::int32_t coins = progress.Coins();
    game->coinProbability = 0.0f;
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(game->TryWinCoin(&game->transform()));
    EXPECT_EQ(progress.Coins(), coins);
    EXPECT_EQ(effects, 0);

    // A certain coin is never missed, whatever the draw.
    game->coinProbability = 1.0f;
    // A null place still pays the coin, so 20 calls add 20 coins without an effect.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(game->TryWinCoin(nullptr));
    EXPECT_EQ(progress.Coins(), coins + 20);
    EXPECT_EQ(effects, 0) << "no place, no effect";

    NumberedBrick& brick = game->Spawn({3, 1}, 2);
    EXPECT_TRUE(game->TryWinCoin(&brick.transform()));
    EXPECT_EQ(effects, 1);
    // Searched from the parent of the field, because the effect is placed beside the board and not
    // among its bricks, yet at the brick's world position.
    GameObject* coin = game->fieldTransform->parent()->gameObject().Find("CoinVFX");
    ASSERT_NE(coin, nullptr) << "under the board's parent";
    EXPECT_EQ(coin->rectTransform().position(), brick.transform().position());
    const Ref<GameObject> shown(coin);
    // At 60 frames a second 1.5 s is 90 frames, which lies between the 84 checked here and the 96
    // checked next.
    Frames(84);
    EXPECT_FALSE(shown.IsNull());
    Frames(12);
    EXPECT_TRUE(shown.IsNull()) << "gone 1.5 s later";
}

}  // namespace
}  // namespace brickyard
