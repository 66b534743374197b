#include "games/make10/GameController_Make10.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "framework/Brick.h"
#include "framework/FigurePlacement.h"
#include "framework/FigureSlots.h"
#include "framework/MoveHelper.h"
#include "framework/NumberedBrick.h"
#include "framework/PlaySfx.h"
#include "framework/ProgressBatch.h"
#include "framework/Saturating.h"
#include "framework/SoundCollection.h"
#include "framework/StoredField.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "framework/WaveAlgorithm.h"
#include "games/make10/FiguresMake10.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {

namespace {

// The pause before a merge found by the board-wide check starts, and after the last
// brick of a merge arrives.
constexpr float kMergeDelay = 0.25f;
constexpr float kArrivalPause = 0.1f;
// A slot is laid out as two cells by two.
constexpr std::int32_t kSlotCells = 2;

bool IsQuarterTurn(float degrees) {
    return degrees == 0.0f || degrees == 90.0f || degrees == 180.0f || degrees == 270.0f;
}

}  // namespace

// Every merge pays its coin.
GameController_Make10::GameController_Make10() {
    coinProbability = 1.0f;
}

// ---- creation ----

void GameController_Make10::Start() {
    BuildEmptyBoard(emptyBrickPrefab);
    SpawnNumbersText();
    TakeGameState({Bounds()});
    FigureSlots::Listen(*this, figureControllers,
                        [this](FigureController& figure) { FigureOnPointerUp(figure); });
    StartGame();
}

void GameController_Make10::SpawnBrick(Coords coords, std::int32_t index) {
    SpawnBrickInCell(coords, index, index - 1);
}

void GameController_Make10::SpawnNumbersText() {
    const Vec2 cell = GetBrickSize();
    const Vec2 board = fieldTransform->Size();
    columnNumbers.clear();
    rawNumbers.clear();
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        columnNumbers.emplace_back(SpawnText({CellPosition({x, 0}).x, board.y + cell.y * 0.25f}));
    }
    for (std::int32_t y = 0; y < bricksCount.y; ++y) {
        rawNumbers.emplace_back(SpawnText({board.x + cell.x * 0.25f, CellPosition({0, y}).y}));
    }
}

NumberCounter& GameController_Make10::SpawnText(Vec2 position) {
    if (!numbersParent) throw std::logic_error(name() + ": no parent for the line counters");
    auto& counter = Instantiate<NumberCounter>(Required(numberCounterPrefab, "counter template"),
                                               &numbersParent->gameObject());
    counter.transform().SetAnchors({0, 0});
    counter.transform().anchoredPosition = position;
    return counter;
}

void GameController_Make10::UpdateCounters() {
    const Make10Rules::Values values = Values();
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        if (NumberCounter* counter = columnNumbers.at(static_cast<std::size_t>(x)).Get())
            counter->UpdateValue(Saturating::Clamp(Make10Rules::ColumnSum(values, x)), maxNumber);
    }
    for (std::int32_t y = 0; y < bricksCount.y; ++y) {
        if (NumberCounter* counter = rawNumbers.at(static_cast<std::size_t>(y)).Get())
            counter->UpdateValue(Saturating::Clamp(Make10Rules::RowSum(values, y)), maxNumber);
    }
}

Make10Rules::Values GameController_Make10::Values() const {
    Make10Rules::Values values(bricksCount);
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            if (const NumberedBrick* brick = field.at(x, y).Get())
                values.at(x, y) = brick->Number();
        }
    }
    return values;
}

// ---- starting and resuming ----

void GameController_Make10::StartGame() {
    chainRunning_ = false;
    ClearField();
    if (LoadGame()) return;
    // A resume that failed half way may have put bricks down already.
    ClearField();
    gameState->SetScore(0);
    gameState->SetIsGameOver(false);
    SpawnNewFigures();
    UpdateCounters();
    SetStartBoosters();
    SaveGame();
}

void GameController_Make10::ClearField() {
    FigurePlacement::ClearBoardAndSlots(field, figureControllers);
}

bool GameController_Make10::LoadGame() {
    if (!gameState || gameState->IsGameOver()) return false;
    const auto spawn = [this](Coords c, std::int32_t v) {
        if (v >= 1) SpawnBrick(c, v);
    };
    if (!StoredField::Read(gameState->GetField(), bricksCount, GameId(), spawn)) return false;
    UpdateCounters();
    figures = gameState->GetFigures();
    figureRotations = gameState->GetFigureRotations();
    const std::vector<FigureState> states = gameState->GetFiguresIndexes();
    if (const std::string problem = StoredFiguresProblem(states); !problem.empty()) {
        StoredRecord::KeepUnresumable(PreferenceStore::Instance(), GameId(), problem);
        return false;
    }
    for (std::size_t i = 0; i < figureControllers.size(); ++i) {
        if (figures[i] >= 0)
            SpawnFigure(*figureControllers[i], figures[i], figureRotations[i], states[i].State);
    }
    // A record stored mid-chain (the process ended between two merges) may hold a line
    // at ten, every slot used or a board where nothing fits: the turn it cut short is
    // finished now, as it would have been, with its merges, its deal and its game-over
    // test. A settled record passes through unchanged.
    RunChain([this](Callback done) { CheckLines(std::move(done)); }, [this] { EndTurn(); });
    return true;
}

std::string GameController_Make10::StoredFiguresProblem(
    const std::vector<FigureState>& states) const {
    const std::size_t slots = figureControllers.size();
    if (figures.size() != slots || states.size() != slots) {
        return "its figures do not match the " + std::to_string(slots) + " slots";
    }
    // Turns and shapes are read per slot, and an odd turn would put two bricks on one
    // cell: a record damaged in either way starts a new game.
    if (figureRotations.size() < slots) return "it lacks the turns of its figures";
    for (std::size_t i = 0; i < slots; ++i) {
        if (figures[i] < -1 || figures[i] >= FiguresMake10::kCount) {
            return "slot " + std::to_string(i) + " holds shape " + std::to_string(figures[i]);
        }
        if (figures[i] >= 0 && !IsQuarterTurn(figureRotations[i])) {
            return "slot " + std::to_string(i) + " is turned by " +
                   std::to_string(figureRotations[i]) + " degrees";
        }
        for (const std::int32_t n : states[i].State) {
            if (n < 1 || n > maxNumber)
                return "slot " + std::to_string(i) + " holds the number " + std::to_string(n);
        }
    }
    return {};
}

// ---- figures ----

void GameController_Make10::SpawnNewFigures() {
    FigureSlots::Deal(figureControllers, FiguresMake10::kCount, figures, figureRotations,
                      [this](FigureController& slot, std::int32_t shape, float rotation) {
                          SpawnFigure(slot, shape, rotation, {});
                      });
}

void GameController_Make10::SpawnFigure(FigureController& figure, std::int32_t figureIndex,
                                        float rotation, const std::vector<std::int32_t>& indexes) {
    const FiguresMake10::Shape& shape =
        FiguresMake10::Figures().at(static_cast<std::size_t>(figureIndex));
    const std::vector<std::int32_t> numbers = Make10Rules::DrawNumbers(shape, Bounds(), indexes);
    std::size_t k = 0;
    FigureSlots::Build(figure, Required(brickPrefab, "brick template"), shape, rotation, kSlotCells,
                       [&numbers, &k](NumberedBrick& brick) {
                           const std::int32_t n = numbers.at(k++);
                           brick.SetNumber(n);
                           brick.SetColorIndex(n - 1);
                       });
}

void GameController_Make10::FigureOnPointerUp(FigureController& figure) {
    // One chain at a time: the figure glides home and may be dropped once it ends.
    if (chainRunning_) return;
    std::vector<Coords> cells;
    if (!FigurePlacement::TryGetDropCells(*this, figure, cells)) return;
    SaveGameState();
    const std::vector<Ref<NumberedBrick>> placed =
        FigureSlots::Land(*this, *gameState, figure, cells);
    soundCollection->GetSfx(SoundId::Landing)->Play();
    FigureSlots::Release(figureControllers, figures, figure);

    RunChain([this, placed](Callback done) { CheckLines(placed, std::move(done)); },
             [this] { EndTurn(); });
}

void GameController_Make10::RunChain(const std::function<void(Callback)>& firstCheck,
                                     Callback onComplete) {
    chainRunning_ = true;
    firstCheck([this, onComplete = std::move(onComplete)] {
        chainRunning_ = false;
        if (onComplete) onComplete();
    });
}

void GameController_Make10::EndTurn() {
    if (FigureSlots::AllUsed(figureControllers)) SpawnNewFigures();
    UpdateCounters();
    const ProgressBatch batch;  // the turn's end and its lost mark in one write
    SaveGame();
    CheckGameOver();
}

void GameController_Make10::SettleBoard(bool afterLastChance) {
    UpdateCounters();
    const ProgressBatch batch;  // the settled board and its lost mark in one write
    SaveGame();
    LoseWhenNothingFits(*gameState, afterLastChance);
}

// ---- lines ----

std::int32_t GameController_Make10::GetBrickLines(Coords coords,
                                                  std::vector<Coords>& coordsToMerge) const {
    Make10Rules::Lines lines = Make10Rules::GetBrickLines(Values(), coords, maxNumber);
    coordsToMerge.insert(coordsToMerge.end(), lines.cells.begin(), lines.cells.end());
    return lines.count;
}

void GameController_Make10::CheckLines(const std::vector<Ref<NumberedBrick>>& bricks,
                                       Callback onComplete) {
    std::vector<Coords> candidates;
    for (const auto& brick : bricks) {
        if (const NumberedBrick* live = brick.Get()) candidates.push_back(GetCoords(*live));
    }
    Make10Rules::Lines best = Make10Rules::BestLines(Values(), candidates, maxNumber);
    if (best.count > 0) {
        Merge(best.target, std::move(best.cells), std::move(onComplete));
    } else {
        CheckLines(std::move(onComplete));
    }
}

void GameController_Make10::CheckLines(Callback onComplete) {
    const Make10Rules::Values values = Values();
    Make10Rules::Lines best =
        Make10Rules::BestLines(values, Make10Rules::OccupiedCells(values), maxNumber);
    if (best.count == 0) {
        if (onComplete) onComplete();
        return;
    }
    MoveHelper::DelayedCall(
        *this, kMergeDelay,
        Later([this, target = best.target, cells = std::move(best.cells),
               onComplete = std::move(onComplete)] { Merge(target, cells, onComplete); }));
}

void GameController_Make10::Merge(Coords toMerge, std::vector<Coords> coordsToMerge,
                                  Callback onComplete) {
    // The board may have changed since this merge was chosen (a booster's blast lands
    // in between): the lines are taken afresh, and a merge with nothing left to make ten
    // gives way to a new look over the board.
    coordsToMerge.clear();
    if (!field.InBounds(toMerge) || field.at(toMerge).IsNull() ||
        GetBrickLines(toMerge, coordsToMerge) == 0) {
        CheckLines(std::move(onComplete));
        return;
    }
    std::erase_if(coordsToMerge, [&](Coords c) { return c == toMerge || field.at(c).IsNull(); });

    const Ref<NumberedBrick> target = field.at(toMerge);
    field.at(toMerge) = nullptr;
    target->SetNumber(maxNumber);
    target->SetColorIndex(maxNumber - 1);
    target->transform().SetAsLastSibling();

    std::vector<BrickPath> paths;
    paths.reserve(coordsToMerge.size());
    for (const Coords c : coordsToMerge) {
        NumberedBrick& brick = *field.at(c);
        brick.SetColorIndex(maxNumber - 1);
        field.at(c) = nullptr;
        paths.push_back({Ref<NumberedBrick>(brick), {}});
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        paths[i].path = WaveAlgorithm::GetPath(
            field, coordsToMerge[i], toMerge, [this](Coords c) { return GetAdjacentCoords(c); },
            [](const Ref<NumberedBrick>& cell) { return cell.IsNull(); });
    }
    StartCoroutine(AnimateMerge(std::move(paths), Later([this, target, toMerge, onComplete] {
                                    FinishMerge(target, toMerge, onComplete);
                                })));
}

Routine GameController_Make10::AnimateMerge(std::vector<BrickPath> paths, Callback finish) {
    std::vector<Ref<NumberedBrick>> sliding;
    for (BrickPath& path : paths) {
        NumberedBrick* brick = path.brick.Get();
        if (!brick) continue;
        sliding.push_back(path.brick);
        brick->DisableNumber();
        const Ref<NumberedBrick> done = path.brick;
        AnimateMerge(std::move(path), [done] {
            if (NumberedBrick* arrived = done.Get()) arrived->Destroy();
        });
    }
    // Every brick is destroyed on arrival. The wait is a named local, as a temporary
    // with a capturing condition is destroyed twice by some compilers' coroutines.
    const WaitUntil arrived{[&sliding] {
        return std::all_of(sliding.begin(), sliding.end(), [](const Ref<NumberedBrick>& b) {
            const NumberedBrick* brick = b.Get();
            return !brick || brick->IsDestroyed();
        });
    }};
    co_await arrived;
    co_await WaitForSeconds{kArrivalPause};
    finish();
}

void GameController_Make10::AnimateMerge(BrickPath path, Callback onComplete) {
    NumberedBrick* brick = path.brick.Get();
    if (!brick) return;
    std::vector<Vec2> positions;
    positions.reserve(path.path.size());
    for (const Coords c : path.path) positions.push_back(CellPosition(c));
    brick->DoLocalPath(std::move(positions), std::move(onComplete));
}

void GameController_Make10::FinishMerge(Ref<NumberedBrick> target, Coords toMerge,
                                        Callback onComplete) {
    NumberedBrick* brick = target.Get();
    if (!brick) {
        CheckLines(std::move(onComplete));
        return;
    }
    soundCollection->GetSfx(SoundId::Merging)->Play();
    brick->DoMergingAnimation(Later([this, target, toMerge, onComplete] {
        if (NumberedBrick* merged = target.Get()) {
            GetCoin(merged->rectTransform());
            merged->Destroy();
        }
        if (field.at(toMerge) == target) field.at(toMerge) = nullptr;
        gameState->SetScore(Saturating::Add(gameState->Score(), 1));
        UpdateCounters();
        SaveGame();
        CheckLines(onComplete);
    }));
}

void GameController_Make10::GetCoin(const RectTransform& at) {
    TryWinCoin(&at);
}

// ---- the end of the game ----

bool GameController_Make10::IsCanPlaceFigure(std::int32_t x, std::int32_t y,
                                             const FigureController& figure) const {
    return FigurePlacement::IsCanPlaceFigure(field, x, y, figure);
}

bool GameController_Make10::AnythingFits() const {
    return FigurePlacement::AnyFigureFits(field, figureControllers);
}

void GameController_Make10::CheckGameOver() {
    LoseWhenNothingFits(*gameState);
}

// ---- saving ----

void GameController_Make10::SaveGame() {
    std::vector<FigureState> states(figureControllers.size());
    for (std::size_t i = 0; i < figureControllers.size(); ++i) {
        for (const auto& brick : figureControllers[i]->bricks) {
            if (const NumberedBrick* live = brick.Get()) states[i].State.push_back(live->Number());
        }
    }
    gameState->SetField(StoredField::Write(
        field, [](const NumberedBrick* brick) { return brick ? brick->Number() : 0; }));
    gameState->SetFigures(figures, states, figureRotations);
    UserProgress::Current().SaveGameState(GameId());
}

// ---- hooks of the base ----

void GameController_Make10::BoosterExecute(Component* target) {
    if (chainRunning_) return;
    BaseGameController<GameStateMake10>::BoosterExecute(target);
}

void GameController_Make10::OnBoostersComplete() {
    // Before an explosion's blast has cleared the neighbours there is nothing to settle
    // yet; while a chain runs, its next board-wide look takes the change in.
    if (IsBoosterEffectPending() || chainRunning_) {
        SaveGame();
        return;
    }
    RunChain([this](Callback done) { CheckLines(std::move(done)); },
             [this] { SettleBoard(false); });
}

void GameController_Make10::OnLastChanceCompleted() {
    gameState->SetIsGameOver(false);
    gameState->ClearSave();
    UpdateCounters();
    if (chainRunning_) {
        SaveGame();
        return;
    }
    RunChain([this](Callback done) { CheckLines(std::move(done)); }, [this] { SettleBoard(true); });
}

void GameController_Make10::HighlightFigures(bool active) {
    FigurePlacement::HighlightFigures(*this, figureControllers, active);
}

void GameController_Make10::OnFigureRemoved(FigureController& figure) {
    FigureSlots::MarkUsed(figureControllers, figures, figure);
    if (FigureSlots::AllUsed(figureControllers)) SpawnNewFigures();
}

void GameController_Make10::OnClearGame() {
    FigureSlots::RemoveAll(figureControllers);
}

const std::string& GameController_Make10::GameId() const {
    return gameObject().name();
}

}  // namespace brickyard
