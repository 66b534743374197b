#include "games/number_lines/GameController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/Brick.h"
#include "framework/NumberedBrick.h"
#include "framework/PlaySfx.h"
#include "framework/Saturating.h"
#include "framework/SoundCollection.h"
#include "framework/UserProgress.h"
#include "framework/WaveAlgorithm.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {

namespace {

constexpr std::int32_t kStartingBricks = 5;

bool IsEmpty(const Ref<NumberedBrick>& cell) {
    return cell.IsNull();
}

auto HoldsNumber(std::int32_t number) {
    return [number](const Ref<NumberedBrick>& cell) {
        const NumberedBrick* brick = cell.Get();
        return brick != nullptr && brick->Number() == number;
    };
}

}  // namespace

// The state shared by the groups of one Merge call.
struct GameController::MergeCall {
    std::int32_t running = 0;
    std::vector<Coords> merged;
    bool chain = false;
    Callback completion;
};

// ---- numbers ----

std::int32_t GameController::GetRandomNumber() {
    return 1 << Random::Range(0, 4);
}

std::int32_t GameController::GetColorIndex(std::int32_t number) {
    if (number < 1) return 0;
    return Mathf::RoundToInt(std::log2(static_cast<double>(number)));
}

// ---- creation ----

void GameController::Start() {
    if (bricksToMerge < 2) {
        // A group of one would merge into itself for ever.
        Log::Error(name() + ": bricksToMerge " + std::to_string(bricksToMerge) +
                   " is below 2; using 2");
        bricksToMerge = 2;
    }
    field = BrickField(bricksCount);
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) SpawnEmptyBrick({x, y});
    }
    TakeGameState();
    StartGame();
}

void GameController::SpawnEmptyBrick(Coords coords) {
    auto& marker = Instantiate<Brick>(Required(emptyBrickPrefab, "empty-cell template"),
                                      &fieldTransform->gameObject());
    marker.rectTransform().SetAnchors({0, 0});
    marker.rectTransform().anchoredPosition = CellPosition(coords);
    marker.PointerClick.Subscribe(
        [this, coords](Brick& tapped) { OnEmptyBrickClick(tapped, coords); }, *this);
}

NumberedBrick& GameController::SpawnBrick(Coords coords, std::int32_t number) {
    auto& brick = Instantiate<NumberedBrick>(Required(brickPrefab, "brick template"),
                                             &fieldTransform->gameObject());
    brick.rectTransform().SetAnchors({0, 0});
    brick.rectTransform().anchoredPosition = CellPosition(coords);
    brick.SetNumber(number);
    brick.SetColorIndex(GetColorIndex(number));
    field.at(coords) = brick;
    brick.PointerClick.Subscribe(
        [this](Brick& tapped) { OnNumberedBrickClick(static_cast<NumberedBrick&>(tapped)); },
        *this);
    return brick;
}

// ---- starting, resuming, saving ----

void GameController::StartGame() {
    ResetBoard();
    if (LoadGame()) return;
    gameState->SetScore(0);
    gameState->SetIsGameOver(false);
    SpawnStartingBricks();
    SpawnNextBricks();
    SetStartBoosters();
    SaveGame();
}

void GameController::ResetBoard() {
    // Timed steps of a turn that was cut short (an undo while bricks walked, landed or
    // merged) must not reach the new board, nor leave it deaf to taps.
    ForgetPendingSteps();
    isAnimating = false;
    ClearSelection();
    DestroyNextBricks();
    // Bricks walking to a merge are on screen but no longer on the board.
    for (const Ref<GameObject>& child : fieldTransform->gameObject().Children()) {
        if (GameObject* object = child.Get(); object && object->GetComponent<NumberedBrick>()) {
            Destroy(*object);
        }
    }
    field = BrickField(bricksCount);
}

bool GameController::LoadGame() {
    if (!gameState || gameState->IsGameOver()) return false;
    const std::vector<std::int32_t> stored = gameState->GetField();
    if (stored.size() !=
        static_cast<std::size_t>(bricksCount.x) * static_cast<std::size_t>(bricksCount.y)) {
        return false;
    }
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            const std::int32_t number = stored[static_cast<std::size_t>(x * bricksCount.y + y)];
            if (number > 0) SpawnBrick({x, y}, number);
        }
    }
    SpawnNextBricks(gameState->GetNextBricks());
    if (IsFieldEmpty()) SpawnNewBricks([this] { SaveGame(); });
    return true;
}

void GameController::SpawnStartingBricks() {
    std::vector<Coords> cells;
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) cells.push_back({x, y});
    }
    for (std::int32_t p = 1; p <= kStartingBricks && !cells.empty(); ++p) {
        const auto i =
            static_cast<std::size_t>(Random::Range(0, static_cast<std::int32_t>(cells.size())));
        SpawnBrick(cells[i], 1 << p);
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void GameController::SpawnNextBricks(const std::vector<std::int32_t>& values) {
    const Template& prefab = Required(brickPrefab, "brick template");
    if (!nextBricksParent) throw std::logic_error("GameController: no next-bricks area");
    nextBricks.assign(static_cast<std::size_t>(std::max(nextBricksCount, 0)), nullptr);
    for (std::size_t i = 0; i < nextBricks.size(); ++i) {
        // A stored preview that is no brick number (a damaged record) is dealt afresh.
        const std::int32_t number =
            i < values.size() && values[i] > 0 ? values[i] : GetRandomNumber();
        auto& brick = Instantiate<NumberedBrick>(prefab, nextBricksParent.Get());
        brick.SetNumber(number);
        brick.SetColorIndex(GetColorIndex(number));
        nextBricks[i] = brick;
    }
    LayOutNextBricks();
}

void GameController::LayOutNextBricks() {
    // Side by side, each centred in an equal share of the area's width, shrunk when a
    // brick would not fit its share.
    const Vec2 area = nextBricksParent->rectTransform().Size();
    const float share = area.x / static_cast<float>(std::max<std::size_t>(nextBricks.size(), 1));
    for (std::size_t i = 0; i < nextBricks.size(); ++i) {
        RectTransform& rect = nextBricks[i]->rectTransform();
        rect.SetAnchors({0.0f, 0.5f});
        rect.pivot = {0.5f, 0.5f};
        rect.anchoredPosition = {share * (static_cast<float>(i) + 0.5f), 0.0f};
        const Vec2 size = rect.Size();
        const float fit = std::min({1.0f, share * 0.9f / size.x, area.y / size.y});
        rect.localScale = {fit, fit, 1.0f};
    }
}

void GameController::DestroyNextBricks() {
    for (const Ref<NumberedBrick>& preview : nextBricks) {
        if (NumberedBrick* brick = preview.Get()) brick->Destroy();
    }
}

std::vector<std::int32_t> GameController::StoredField() const {
    std::vector<std::int32_t> stored;
    stored.reserve(static_cast<std::size_t>(bricksCount.x) *
                   static_cast<std::size_t>(bricksCount.y));
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            const NumberedBrick* brick = field.at(x, y).Get();
            stored.push_back(brick ? brick->Number() : 0);
        }
    }
    return stored;
}

std::vector<std::int32_t> GameController::NextNumbers() const {
    std::vector<std::int32_t> numbers;
    numbers.reserve(nextBricks.size());
    for (const Ref<NumberedBrick>& preview : nextBricks) {
        if (const NumberedBrick* brick = preview.Get()) numbers.push_back(brick->Number());
    }
    return numbers;
}

void GameController::SaveGame() {
    gameState->SetField(StoredField());
    gameState->SetNextBricks(NextNumbers());
    UserProgress::Current().SaveGameState(name());
}

bool GameController::IsFieldEmpty() const {
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            if (!field.at(x, y).IsNull()) return false;
        }
    }
    return true;
}

// ---- a turn ----

void GameController::OnNumberedBrickClick(NumberedBrick& brick) {
    if (isBoosterSelected) {
        OnHighlightedTargetClick(&brick);
        return;
    }
    if (isAnimating || currentBrick == &brick) return;
    // Only a brick on the board can be moved (not one walking into a merge).
    std::optional<Coords> cell;
    for (std::int32_t x = 0; x < bricksCount.x && !cell; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y && !cell; ++y) {
            if (field.at(x, y) == &brick) cell = Coords{x, y};
        }
    }
    if (!cell) return;
    if (NumberedBrick* previous = currentBrick.Get()) previous->DoStopBlinking();
    brick.DoBlinkingAnimation();
    currentBrick = brick;
    currentBrickCoords = *cell;
    soundCollection->GetSfx(SoundId::Click)->Play();
}

void GameController::OnEmptyBrickClick(Brick& marker, Coords coords) {
    if (isBoosterSelected) {
        OnHighlightedTargetClick(&marker);
        return;
    }
    NumberedBrick* brick = currentBrick.Get();
    if (isAnimating || !brick || !field.at(coords).IsNull()) return;
    if (field.at(currentBrickCoords) != brick) {
        // A booster took the selected brick off the board.
        ClearSelection();
        return;
    }
    SaveGameState();
    brick->DoStopBlinking();
    const std::vector<Coords> route =
        WaveAlgorithm::GetPath(field, currentBrickCoords, coords, Neighbours(), IsEmpty);
    if (route.size() < 2) {
        currentBrick = nullptr;
        if (NoPath.HasSubscribers()) NoPath.Raise();
        return;
    }
    field.at(currentBrickCoords) = nullptr;
    field.at(coords) = brick;
    std::vector<Vec2> positions;
    positions.reserve(route.size());
    for (const Coords c : route) positions.push_back(CellPosition(c));
    currentBrick = nullptr;
    const std::int32_t number = brick->Number();
    brick->DoLocalPath(std::move(positions),
                       Later([this, coords, number] { OnMoveEnd(coords, number); }));
}

void GameController::OnMoveEnd(Coords coords, std::int32_t number) {
    const std::vector<Coords> group =
        WaveAlgorithm::GetArea(field, coords, Neighbours(), HoldsNumber(number));
    if (static_cast<std::int32_t>(group.size()) < bricksToMerge) {
        SpawnNewBricks([this] {
            SaveGame();
            CheckGameOver();
        });
    } else {
        Merge(coords, true, [this] { SaveGame(); });
    }
}

void GameController::ClearSelection() {
    if (NumberedBrick* brick = currentBrick.Get()) brick->DoStopBlinking();
    currentBrick = nullptr;
    currentBrickCoords = {};
}

void GameController::CheckGameOver() {
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            if (field.at(x, y).IsNull()) return;
        }
    }
    isAnimating = true;
    gameState->SetIsGameOver(true);
    UserProgress::Current().SaveGameState(name());
    OnGameOver();
}

// ---- dropping the previews ----

void GameController::SpawnNewBricks(Callback completion) {
    isAnimating = true;
    std::vector<std::int32_t> numbers = NextNumbers();
    DestroyNextBricks();
    SpawnNextBricks();
    SpawnNewBricks(std::move(numbers), [this, completion = std::move(completion)] {
        isAnimating = false;
        SaveGame();
        if (completion) completion();
    });
}

void GameController::SpawnNewBricks(std::vector<std::int32_t> numbers, Callback completion) {
    std::vector<Coords> empty;
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            if (field.at(x, y).IsNull()) empty.push_back({x, y});
        }
    }
    if (numbers.empty() || empty.empty()) {
        if (completion) completion();
        return;
    }
    const Coords cell =
        empty[static_cast<std::size_t>(Random::Range(0, static_cast<std::int32_t>(empty.size())))];
    const std::int32_t number = numbers.front();
    numbers.erase(numbers.begin());
    NumberedBrick& brick = SpawnBrick(cell, number);
    soundCollection->GetSfx(SoundId::Landing)->Play();
    brick.DoLandingAnimation(Later([this, cell, numbers = std::move(numbers),
                                    completion = std::move(completion)]() mutable {
        Merge(cell, true,
              [this, numbers = std::move(numbers), completion = std::move(completion)]() mutable {
                  SpawnNewBricks(std::move(numbers), std::move(completion));
              });
    }));
}

// ---- merging ----

void GameController::Merge(Coords coords, bool chain, Callback completion) {
    Merge(std::vector<Coords>{coords}, chain, std::move(completion));
}

void GameController::Merge(const std::vector<Coords>& cells, bool chain, Callback completion) {
    isAnimating = true;
    auto call = std::make_shared<MergeCall>();
    call->chain = chain;
    call->completion = std::move(completion);
    for (const Coords target : cells) {
        const Ref<NumberedBrick> targetBrick = field.at(target);
        if (targetBrick.IsNull()) continue;
        const auto same = HoldsNumber(targetBrick->Number());
        const std::vector<Coords> group = WaveAlgorithm::GetArea(field, target, Neighbours(), same);
        if (static_cast<std::int32_t>(group.size()) < bricksToMerge) continue;
        call->merged.insert(call->merged.end(), group.begin(), group.end());
        // Routes run through the group, so they are found while it is still whole.
        std::vector<BrickPath> paths;
        for (const Coords c : group) {
            if (c == target) continue;
            std::vector<Coords> route =
                WaveAlgorithm::GetPath(field, c, target, Neighbours(), same);
            if (!route.empty()) route.erase(route.begin());
            paths.push_back({field.at(c), std::move(route)});
        }
        for (const Coords c : group) {
            if (c != target) field.at(c) = nullptr;
        }
        ++call->running;
        AnimateMerge(std::move(paths),
                     Later([this, call, targetBrick] { OnGroupArrived(call, targetBrick); }));
    }
    if (call->merged.empty()) {
        isAnimating = false;
        if (call->completion) call->completion();
    }
}

void GameController::AnimateMerge(std::vector<BrickPath> paths, Callback completion) {
    std::stable_sort(paths.begin(), paths.end(), [](const BrickPath& a, const BrickPath& b) {
        return a.path.size() > b.path.size();
    });
    const std::size_t longest = paths.empty() ? 0 : paths.front().path.size();
    if (longest == 0) {
        for (const BrickPath& p : paths) {
            if (NumberedBrick* brick = p.brick.Get()) brick->Destroy();
        }
        if (completion) completion();
        return;
    }
    // Every move of this step is known before the first starts, since a move no longer
    // than a frame arrives inside the call that starts it.
    struct Move {
        Ref<NumberedBrick> brick;
        Vec2 to;
    };
    std::vector<Move> moves;
    for (BrickPath& p : paths) {
        if (p.path.size() != longest) continue;
        moves.push_back({p.brick, CellPosition(p.path.front())});
        p.path.erase(p.path.begin());
    }
    auto rest = std::make_shared<std::vector<BrickPath>>(std::move(paths));
    auto pending = std::make_shared<std::size_t>(moves.size());
    auto arrived = [this, rest, pending, completion = std::move(completion)] {
        if (--*pending == 0) AnimateMerge(std::move(*rest), completion);
    };
    for (const Move& move : moves) {
        if (NumberedBrick* brick = move.brick.Get()) {
            brick->DoLocalMove(move.to, Later(arrived));
        } else {
            arrived();
        }
    }
}

void GameController::OnGroupArrived(const std::shared_ptr<MergeCall>& call,
                                    Ref<NumberedBrick> target) {
    const bool last = --call->running == 0;
    NumberedBrick* brick = target.Get();
    if (!brick) {
        // A booster took the target while its group walked; nothing is left to upgrade.
        if (last) FinishMerge(call);
        return;
    }
    soundCollection->GetSfx(SoundId::Merging)->Play();
    const std::int32_t number =
        Saturating::Clamp(std::int64_t{brick->Number()} * std::int64_t{bricksToMerge});
    brick->SetNumber(number);
    brick->SetColorIndex(GetColorIndex(number));
    brick->transform().SetAsLastSibling();
    brick->DoMergingAnimation(
        Later([this, call, target, last] { OnGroupMerged(call, target, last); }));
    gameState->SetScore(Saturating::Clamp(std::int64_t{gameState->Score()} + number));
}

void GameController::OnGroupMerged(const std::shared_ptr<MergeCall>& call,
                                   Ref<NumberedBrick> target, bool last) {
    const NumberedBrick* brick = target.Get();
    TryWinCoin(brick ? &brick->transform() : nullptr);
    if (last) FinishMerge(call);
}

void GameController::FinishMerge(const std::shared_ptr<MergeCall>& call) {
    Normalize([this, call](const std::vector<Coords>&) {
        if (call->chain) {
            Merge(call->merged, true, call->completion);
        } else {
            isAnimating = false;
            if (call->completion) call->completion();
        }
    });
}

void GameController::Normalize(const std::function<void(std::vector<Coords>)>& continuation) {
    continuation({});
}

// ---- boosters and last chance ----

void GameController::OnBoostersComplete() {
    if (IsFieldEmpty()) {
        SaveGameState();
        SpawnNewBricks([this] { SaveGame(); });
    }
    SaveGame();
}

void GameController::OnClearGame() {
    DestroyNextBricks();
}

void GameController::OnLastChanceCompleted() {
    isAnimating = false;
    gameState->SetIsGameOver(false);
    gameState->ClearSave();
    // A last chance may clear every brick (all of them small enough); with nothing to
    // move the game could not go on, so the previews drop as on a stored empty board.
    if (IsFieldEmpty()) SpawnNewBricks([this] { SaveGame(); });
    SaveGame();
}

// ---- helpers ----

std::function<std::vector<Coords>(Coords)> GameController::Neighbours() const {
    return [this](Coords c) { return GetAdjacentCoords(c); };
}

Vec2 GameController::CellPosition(Coords coords) const {
    return GetBrickPosition({static_cast<float>(coords.x), static_cast<float>(coords.y)});
}

}  // namespace brickyard
