#include "games/rings/GameController_Rings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "framework/BoostersController.h"
#include "framework/Brick.h"
#include "framework/PlaySfx.h"
#include "framework/ProgressBatch.h"
#include "framework/SoundCollection.h"
#include "framework/StoredRecord.h"
#include "framework/ThemeController.h"
#include "framework/UserProgress.h"
#include "framework/boosters/Undo.h"
#include "games/rings/boosters/ClearCrossLinesRings.h"
#include "games/rings/boosters/ClearHorizontalLinesRings.h"
#include "games/rings/boosters/ClearRing.h"
#include "games/rings/boosters/ClearVerticalLinesRings.h"
#include "games/rings/boosters/ExplosionRings.h"
#include "games/rings/boosters/RemoveFigureRings.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/PreferenceStore.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

namespace brickyard {

namespace {

constexpr float kRadiansToDegrees = 57.29577951308232f;
// The line bar's thickness, in the board's units.
constexpr float kLineWidth = 26.0f;

std::size_t CellIndex(Coords c, std::int32_t height) {
    return static_cast<std::size_t>(c.x) * static_cast<std::size_t>(height) +
           static_cast<std::size_t>(c.y);
}

RingCell ToCell(const std::vector<std::int32_t>& slots) {
    RingCell cell = RingsRules::kEmptyCell;
    std::copy_n(slots.begin(), std::min(slots.size(), cell.size()), cell.begin());
    return cell;
}

}  // namespace

// ---- creation ----

void GameController_Rings::Start() {
    rings = RingsBoard(bricksCount);
    // The base's grid of numbered bricks stays empty; it only gives the board its size.
    field = BrickField(bricksCount);
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) SpawnEmptyBrick({x, y});
    }
    TakeGameState({colorsCount});
    StartGame();
}

void GameController_Rings::SpawnEmptyBrick(Coords coords) {
    auto& tile = Instantiate<Brick>(Required(emptyBrickPrefab, "empty-cell template"),
                                    &fieldTransform->gameObject());
    PlaceInCell(tile.rectTransform(), coords);
}

void GameController_Rings::SpawnRingBrick(Coords coords) {
    auto& cell = Instantiate<RingsController>(Required(brickPrefab, "rings cell template"),
                                              &fieldTransform->gameObject());
    PlaceInCell(cell.rectTransform(), coords);
    cell.MergeColor.Subscribe(
        [this, at = Ref<RingsController>(cell)](std::int32_t color) {
            if (RingsController* merged = at.Get()) OnColorMerge(*merged, color);
        },
        *this);
    ListenToTaps(cell);
    rings.at(coords) = cell;
}

// ---- starting and resuming ----

void GameController_Rings::StartGame() {
    // A rebuild (an undo) voids the deal still pending for the board thrown away.
    StopDrawLines();
    lines.clear();
    currentRing = nullptr;
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) SpawnRingBrick({x, y});
    }
    if (LoadGame()) {
        // A resumed set with no cell to go to is lost now, not left refusing every drop.
        CheckGameOver();
        return;
    }
    gameState->SetScore(0);
    gameState->SetIsGameOver(false);
    OnScoreUpdate();
    SpawnNextRing(false);
    SetStartBoosters();
    const ProgressBatch batch;  // the deal and its lost mark in one write
    SaveGame();
    // A resumed board without a set keeps its rings; when they fill every slot, the
    // set just dealt fits nowhere and the game is over at once rather than stuck.
    CheckGameOver();
}

bool GameController_Rings::LoadGame() {
    if (gameState->IsGameOver()) return false;
    const std::vector<RingState> stored = gameState->GetRings();
    if (stored.empty()) return false;
    const std::size_t cells =
        static_cast<std::size_t>(bricksCount.x) * static_cast<std::size_t>(bricksCount.y);
    if (stored.size() != cells)
        return Unresumable("its board has " + std::to_string(stored.size()) + " cells");
    if (gameState->Colors() <= 0) return false;
    // Stored text is outside input: every slot is checked before any is shown, so a
    // damaged record starts a new game on an empty board.
    const std::vector<std::int32_t> next = gameState->GetNextRings();
    const bool cellsValid =
        std::all_of(stored.begin(), stored.end(), [this](const RingState& cell) {
            return RingsRules::IsValidStored(cell.State, colorsCount);
        });
    if (!cellsValid) return Unresumable("its rings are not three slots of known colours each");
    // A set of three rings would fit no cell that holds any.
    if (!next.empty() &&
        (!RingsRules::IsValidStored(next, colorsCount) || RingsRules::IsFull(ToCell(next)))) {
        return Unresumable("its waiting set is not one or two rings of known colours");
    }
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            rings.at(x, y)->Merge(ToCell(stored[CellIndex({x, y}, bricksCount.y)].State));
        }
    }
    // A set without rings could not be seen, let alone dragged: no set was stored.
    if (next.empty() || RingsRules::IsEmpty(ToCell(next))) return false;
    currentColorsCount = std::min(gameState->Colors(), colorsCount);
    GetProbabilities();
    ShowNextRing(ToCell(next));
    return true;
}

bool GameController_Rings::Unresumable(const std::string& why) {
    StoredRecord::KeepUnresumable(PreferenceStore::Instance(), GameId(), why);
    return false;
}

// ---- colours in play ----

void GameController_Rings::OnScoreUpdate() {
    currentColorsCount = RingsRules::ColorsCount(gameState->Score(), startColorsCount, colorsCount,
                                                 scoresForUpgrade);
    GetProbabilities();
}

void GameController_Rings::GetProbabilities() {
    // The deal needs one weight per colour; the authored list is checked at registration.
    const auto count = static_cast<std::size_t>(
        std::clamp(currentColorsCount, 0, static_cast<std::int32_t>(colorsProbabilities.size())));
    colorsIndexes.resize(count);
    for (std::size_t i = 0; i < count; ++i) colorsIndexes[i] = static_cast<std::int32_t>(i);
    probabilities.assign(colorsProbabilities.begin(),
                         colorsProbabilities.begin() + static_cast<std::ptrdiff_t>(count));
}

// ---- the waiting set ----

void GameController_Rings::SpawnNextRing(bool loaded) {
    auto& set = Instantiate<NextRingController>(Required(nextRingPrefab, "waiting set template"),
                                                &nextRingParent->gameObject());
    RectTransform& rect = set.transform();
    rect.SetAnchors({0.5f, 0.5f});
    rect.anchoredPosition = {0.0f, 0.0f};
    set.Init(Required(brickPrefab, "rings cell template"));
    set.PointerDown.Subscribe([this](NextRingController& pressed) { RingOnPointerDown(pressed); },
                              *this);
    set.PointerUp.Subscribe([this](NextRingController& released) { RingOnPointerUp(released); },
                            *this);
    nextRing = set;
    if (!loaded) SetNextRing(set);
}

void GameController_Rings::ShowNextRing(const RingCell& states) {
    SpawnNextRing(true);
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i] != RingsRules::kEmpty)
            nextRing->SetState(static_cast<std::int32_t>(i), states[i]);
    }
}

void GameController_Rings::SetNextRing(NextRingController& set) {
    const RingCell states = RingsRules::DealSet(Values(), colorsIndexes, probabilities,
                                                RingsRules::DealRandom::Engine());
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i] != RingsRules::kEmpty) set.SetState(static_cast<std::int32_t>(i), states[i]);
    }
}

std::int32_t GameController_Rings::MaxRingsCount() const {
    return RingsRules::MaxRingsCount(Values());
}

std::vector<RingCell> GameController_Rings::FreeBricks(std::int32_t ringsCount) const {
    return RingsRules::FreeBricks(Values(), ringsCount);
}

RingValues GameController_Rings::Values() const {
    RingValues values(rings.Width(), rings.Height(), RingsRules::kEmptyCell);
    for (std::int32_t x = 0; x < rings.Width(); ++x) {
        for (std::int32_t y = 0; y < rings.Height(); ++y) {
            if (const RingsController* cell = rings.at(x, y).Get())
                values.at(x, y) = cell->ringStates;
        }
    }
    return values;
}

std::optional<Coords> GameController_Rings::CellOf(const Component* target) const {
    if (!target) return std::nullopt;
    for (std::int32_t x = 0; x < rings.Width(); ++x) {
        for (std::int32_t y = 0; y < rings.Height(); ++y) {
            if (rings.at(x, y).Get() == target) return Coords{x, y};
        }
    }
    return std::nullopt;
}

// ---- a turn ----

void GameController_Rings::RingOnPointerDown(NextRingController& set) {
    if (isBoosterSelected) {
        OnHighlightedTargetClick(&set);
        return;
    }
    HighlightField(&set, true);
}

void GameController_Rings::HighlightField(const NextRingController* set, bool value) {
    for (std::int32_t x = 0; x < rings.Width(); ++x) {
        for (std::int32_t y = 0; y < rings.Height(); ++y) {
            RingsController* cell = rings.at(x, y).Get();
            if (!cell) continue;
            if (!value) {
                cell->Highlight(false);
            } else if (set && cell->CanMerge(set->States())) {
                cell->Highlight(true);
            }
        }
    }
}

void GameController_Rings::RingOnPointerUp(NextRingController& set) {
    HighlightField(nullptr, false);
    // A holder thrown away while pressed (a booster) is no longer the waiting set.
    if (&set != nextRing.Get()) return;
    const Coords c = BrickPositionToCoords(set.transform().position(), set.transform().pivot);
    if (!rings.InBounds(c)) return;
    RingsController& cell = *rings.at(c);
    const RingCell values = set.States();
    if (!cell.CanMerge(values)) return;
    SaveGameState();

    currentRing = cell;
    cell.Merge(values);
    set.Clear();
    soundCollection->GetSfx(SoundId::Landing)->Play();
    nextRing = nullptr;

    const ProgressBatch batch;  // the drop, its deal and its lost mark in one write
    CheckLines();
    CheckGameOver();
    SaveGame();
}

void GameController_Rings::OnColorMerge(RingsController& cell, std::int32_t color) {
    std::vector<RingsController*> holding;
    for (std::int32_t x = 0; x < rings.Width(); ++x) {
        for (std::int32_t y = 0; y < rings.Height(); ++y) {
            RingsController* other = rings.at(x, y).Get();
            if (other && RingsRules::CountOf(other->ringStates, color) > 0)
                holding.push_back(other);
        }
    }
    currentRing = cell;
    for (RingsController* other : holding) other->Clear(color);
    soundCollection->GetSfx(SoundId::Merging)->Play();
    GetCoins();
}

void GameController_Rings::CheckLines() {
    lines.clear();
    for (const RingsRules::Line& line : RingsRules::CompletedLines(Values())) {
        RingsLine completed;
        for (const Coords c : line.cells) completed.rings.push_back(rings.at(c));
        completed.colors = line.colors;
        lines.push_back(std::move(completed));
    }
    if (lines.empty()) {
        SpawnNextRing(false);
        SaveGame();
        return;
    }
    CountScore();
    // The lines' coin is won with the drop and stored with it, so a kill during the
    // effects keeps it; its effect shows with the lines.
    linesCoin_ = currentRing.Get() && DrawCoin();
    // The cells are as the clearing leaves them already: the next set is dealt and stored
    // now, and shown when the effects are over.
    dealt_ = RingsRules::DealSet(Values(), colorsIndexes, probabilities,
                                 RingsRules::DealRandom::Engine());
    gameState->SetNextRings({dealt_.begin(), dealt_.end()});
    drawLines_ = StartCoroutine(DrawLines());
}

void GameController_Rings::CountScore() {
    std::vector<RingsRules::Line> values;
    for (const RingsLine& line : lines) {
        RingsRules::Line plain{{}, line.colors};
        for (const Ref<RingsController>& cell : line.rings)
            plain.cells.push_back(*CellOf(cell.Get()));
        values.push_back(std::move(plain));
    }
    RingValues board = Values();
    const std::int32_t score = RingsRules::ScoreLines(board, values);
    for (const RingsLine& line : lines) {
        for (const std::int32_t color : line.colors) {
            for (const Ref<RingsController>& cell : line.rings) cell->Clear(color);
        }
    }
    gameState->SetScore(gameState->Score() + score);
    OnScoreUpdate();
}

Routine GameController_Rings::DrawLines() {
    co_await WaitForSeconds{kLinesDelay};
    for (const RingsLine& line : lines) CreateLine(line);
    soundCollection->GetSfx(SoundId::Merging)->Play();
    co_await WaitForSeconds{kLinesShown};
    drawLines_.reset();
    if (RingsController* at = currentRing.Get(); at && linesCoin_)
        ShowCoinEffect(&at->rectTransform());
    ShowNextRing(dealt_);
    SaveGame();
}

void GameController_Rings::StopDrawLines() {
    if (drawLines_) StopCoroutine(*drawLines_);
    drawLines_.reset();
}

void GameController_Rings::CreateLine(const RingsLine& line) {
    const Template* vfx = Resources::LoadTemplate(kLineVfx);
    if (!vfx || line.rings.size() < 2 || line.colors.empty()) return;
    GameObject& effect = Instantiate(*vfx, &lineParent->gameObject());
    RectTransform& rect = effect.rectTransform();
    const Vec2 first = line.rings.front()->Position();
    const Vec2 last = line.rings.back()->Position();
    rect.SetPosition(line.rings[1]->Position());
    // Turned so that its upward direction runs from the line's first cell to its last.
    const Vec2 along = last - first;
    rect.localRotation = std::atan2(-along.x, along.y) * kRadiansToDegrees;
    const Vec2 board = fieldTransform->Size();
    rect.sizeDelta = {kLineWidth, std::sqrt(board.x * board.x + board.y * board.y)};
    if (Image* image = effect.GetComponentInChildren<Image>(true)) {
        image->color = ThemeController::Instance().CurrentTheme().SpriteColor(line.colors.front());
    }
    Destroy(effect, kLineLifetime);
}

void GameController_Rings::GetCoins() {
    if (RingsController* at = currentRing.Get()) TryWinCoin(&at->rectTransform());
}

bool GameController_Rings::AnythingFits() const {
    const NextRingController* set = nextRing.Get();
    const RingCell waiting = set               ? set->States()
                             : IsDealPending() ? dealt_
                                               : RingsRules::kEmptyCell;
    return RingsRules::FitsAnywhere(Values(), waiting);
}

void GameController_Rings::CheckGameOver() {
    LoseWhenNothingFits(*gameState);
}

// ---- saving ----

void GameController_Rings::SaveGame() {
    std::vector<RingState> stored(static_cast<std::size_t>(bricksCount.x) *
                                  static_cast<std::size_t>(bricksCount.y));
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            const RingCell states = rings.at(x, y)->ringStates;
            stored[CellIndex({x, y}, bricksCount.y)].State.assign(states.begin(), states.end());
        }
    }
    gameState->SetRings(stored);
    gameState->SetColors(currentColorsCount);
    if (const NextRingController* set = nextRing.Get()) {
        const RingCell states = set->States();
        gameState->SetNextRings({states.begin(), states.end()});
    }
    UserProgress::Current().SaveGameState(GameId());
}

// ---- boosters and the last chance ----

bool GameController_Rings::AnyRings(Coords from, Coords step, std::int32_t length) const {
    for (std::int32_t i = 0; i < length; ++i) {
        const RingsController* cell = rings.at(from.x + step.x * i, from.y + step.y * i).Get();
        if (cell && !cell->IsEmpty()) return true;
    }
    return false;
}

bool GameController_Rings::HasRingsTarget(const Component* target) const {
    const std::optional<Coords> cell = CellOf(target);
    switch (boosterType) {
        case BoosterType::Undo:
            return !gameState->Saves().empty();
        case BoosterType::ClearBrick:
            return cell && AnyRings(*cell, {0, 0}, 1);
        case BoosterType::ClearNumber:
            // Refused with its own message below.
            return true;
        case BoosterType::Explosion:
            return AnyRings({1, 1}, {0, 0}, 1);
        case BoosterType::RemoveFigure:
            return target && target == nextRing.Get();
        case BoosterType::ClearHorizontalLine:
            return cell && AnyRings({0, cell->y}, {1, 0}, rings.Width());
        case BoosterType::ClearVerticalLine:
            return cell && AnyRings({cell->x, 0}, {0, 1}, rings.Height());
    }
    return false;
}

void GameController_Rings::BoosterExecute(Component* target) {
    if (!HasRingsTarget(target)) return;
    bool success = true;
    const std::optional<Coords> cell = CellOf(target);
    switch (boosterType) {
        case BoosterType::Undo:
            // The pending deal belongs to the board being thrown away.
            ForgetPendingSteps();
            Undo::ClearGame(rings);
            OnClearGame();
            success = Undo::Execute(*gameState, [this] { StartGame(); });
            break;
        case BoosterType::ClearBrick:
            ClearRing::Execute(rings, *cell);
            break;
        case BoosterType::ClearNumber:
            Log::Error(kNotImplemented);
            success = false;
            break;
        case BoosterType::Explosion:
            ExplosionRings::Execute(rings);
            break;
        case BoosterType::RemoveFigure:
            RemoveFigureRings::Execute(*nextRing);
            OnRingRemoved();
            break;
        case BoosterType::ClearHorizontalLine:
            ClearHorizontalLinesRings::Execute(rings, cell->y);
            break;
        case BoosterType::ClearVerticalLine:
            ClearVerticalLinesRings::Execute(rings, cell->x);
            break;
    }
    if (boosterType != BoosterType::Undo) OnBoostersComplete();
    BoostersController::Instance().OnBoosterProceeded(success);
}

void GameController_Rings::OnFigureRemoved(FigureController&) {
    OnRingRemoved();
}

void GameController_Rings::OnRingRemoved() {
    nextRing = nullptr;
    SpawnNextRing(false);
}

void GameController_Rings::OnClearGame() {
    if (NextRingController* set = nextRing.Get()) set->Clear();
    nextRing = nullptr;
}

void GameController_Rings::HighlightBricks(bool active) {
    for (std::int32_t x = 0; x < rings.Width(); ++x) {
        for (std::int32_t y = 0; y < rings.Height(); ++y) {
            RingsController* cell = rings.at(x, y).Get();
            // Lowering goes to every cell: one may have emptied while lifted.
            if (cell && (!active || !cell->IsEmpty())) SetSortingOrder(cell->gameObject(), active);
        }
    }
}

void GameController_Rings::HighlightFigures(bool active) {
    // Between a drop and the next deal there is no set to lift.
    if (NextRingController* set = nextRing.Get()) SetSortingOrder(set->gameObject(), active);
}

void GameController_Rings::LastChance(const brickyard::LastChance& lastChance) {
    constexpr std::int32_t kMiddle = 1;
    switch (lastChance.LastChanceType) {
        case LastChanceType::Numbers:
            Log::Error(kNotImplemented);
            // The game stays over: its panel, taken down for the last chance, comes back
            // with the restart controls rather than leaving a lost board without one.
            OnGameOver(false);
            return;
        case LastChanceType::CrossLines:
            ClearCrossLinesRings::Execute(rings);
            break;
        case LastChanceType::LinesHorizontal:
            ClearHorizontalLinesRings::Execute(rings, kMiddle);
            break;
        case LastChanceType::LinesVertical:
            ClearVerticalLinesRings::Execute(rings, kMiddle);
            break;
        case LastChanceType::Explosion:
            ExplosionRings::Execute(rings);
            break;
    }
    OnLastChanceCompleted();
}

void GameController_Rings::OnLastChanceCompleted() {
    const ProgressBatch batch;  // the cleared board and, where nothing fits it, its loss
    gameState->SetIsGameOver(false);
    gameState->ClearSave();
    SaveGame();
    LoseWhenNothingFits(*gameState, true);
}

}  // namespace brickyard
