#include "games/block1010/GameController1010.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include "framework/Brick.h"
#include "framework/FigurePlacement.h"
#include "framework/FigureSlots.h"
#include "framework/NumberedBrick.h"
#include "framework/PlaySfx.h"
#include "framework/ProgressBatch.h"
#include "framework/Saturating.h"
#include "framework/SoundCollection.h"
#include "framework/StoredField.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "games/block1010/Figures1010.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {

namespace {

constexpr std::int32_t kStartingBricks = 9;
// A slot is laid out as four cells by four.
constexpr std::int32_t kSlotCells = 4;

}  // namespace

// ---- creation ----

void GameController1010::Start() {
    BuildEmptyBoard(emptyBrickPrefab);
    TakeGameState({maxColorIndex});
    FigureSlots::Listen(*this, figureControllers,
                        [this](FigureController& figure) { FigureOnPointerUp(figure); });
    StartGame();
}

void GameController1010::SpawnBrick(Coords coords, std::int32_t index) {
    SpawnBrickInCell(coords, index, index);
}

// ---- starting and resuming ----

void GameController1010::StartGame() {
    ClearField();
    if (LoadGame()) return;
    // A resume that failed half way may have put bricks down already.
    ClearField();
    gameState->SetScore(0);
    gameState->SetIsGameOver(false);
    SpawnNewFigures();
    SpawnStartingBricks();
    SetStartBoosters();
    SaveGame();
}

void GameController1010::ClearField() {
    FigurePlacement::ClearBoardAndSlots(field, figureControllers);
}

void GameController1010::SpawnStartingBricks() {
    std::vector<Coords> cells;
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) cells.push_back({x, y});
    }
    for (std::int32_t n = 0; n < kStartingBricks && !cells.empty(); ++n) {
        const auto i =
            static_cast<std::size_t>(Random::Range(0, static_cast<std::int32_t>(cells.size())));
        SpawnBrick(cells[i], Random::Range(0, maxColorIndex));
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool GameController1010::LoadGame() {
    if (!gameState || gameState->IsGameOver()) return false;
    const auto spawn = [this](Coords c, std::int32_t v) {
        if (v >= 1 || v == kStoredColorZero) SpawnBrick(c, ColorOfStored(v));
    };
    if (!StoredField::Read(gameState->GetField(), bricksCount, GameId(), spawn)) return false;
    figures = gameState->GetFigures();
    figureRotations = gameState->GetFigureRotations();
    const std::vector<std::int32_t> indexes = gameState->GetFigureIndexes();
    if (!StoredFiguresFit(indexes)) {
        StoredRecord::KeepUnresumable(
            PreferenceStore::Instance(), GameId(),
            "its figures do not match the " + std::to_string(figureControllers.size()) + " slots");
        return false;
    }
    for (std::size_t i = 0; i < figureControllers.size(); ++i) {
        if (figures[i] >= 0)
            SpawnFigure(*figureControllers[i], figures[i], figureRotations[i], indexes[i]);
    }
    // A turn cut short between its last placement and the new deal left every slot
    // used; the deal is owed, as at the end of that turn. Resumed either way, a board
    // with no room for what waits is lost now rather than left to refuse every drop.
    const ProgressBatch batch;  // the deal and its lost mark in one write
    if (FigureSlots::AllUsed(figureControllers)) {
        SpawnNewFigures();
        SaveGame();
    }
    CheckGameOver();
    return true;
}

bool GameController1010::StoredFiguresFit(const std::vector<std::int32_t>& indexes) const {
    // The turns are read per slot as well, and a shape outside the table would have no
    // bricks to build: a record damaged in either way starts a new game.
    const std::size_t slots = figureControllers.size();
    if (figures.size() != slots || indexes.size() != slots || figureRotations.size() != slots) {
        return false;
    }
    return std::all_of(figures.begin(), figures.end(), [](std::int32_t shape) {
        return shape >= -1 && shape < Figures1010::kCount;
    });
}

// ---- figures ----

void GameController1010::SpawnNewFigures() {
    FigureSlots::Deal(figureControllers, Figures1010::kCount, figures, figureRotations,
                      [this](FigureController& slot, std::int32_t shape, float rotation) {
                          SpawnFigure(slot, shape, rotation, Random::Range(0, maxColorIndex));
                      });
}

void GameController1010::SpawnFigure(FigureController& figure, std::int32_t figureIndex,
                                     float rotation, std::int32_t index) {
    const Figures1010::Shape& shape =
        Figures1010::Figures().at(static_cast<std::size_t>(figureIndex));
    FigureSlots::Build(figure, Required(brickPrefab, "brick template"), shape, rotation, kSlotCells,
                       [index](NumberedBrick& brick) {
                           brick.SetNumber(index);
                           brick.SetColorIndex(index);
                       });
}

void GameController1010::FigureOnPointerUp(FigureController& figure) {
    std::vector<Coords> cells;
    if (!FigurePlacement::TryGetDropCells(*this, figure, cells)) return;
    SaveGameState();
    FigureSlots::Land(*this, *gameState, figure, cells);
    TryWinCoin(&figure.slotRect());
    soundCollection->GetSfx(SoundId::Landing)->Play();
    FigureSlots::Release(figureControllers, figures, figure);

    CheckLines();
    if (FigureSlots::AllUsed(figureControllers)) SpawnNewFigures();
    const ProgressBatch batch;  // the turn's end and its lost mark in one write
    SaveGame();
    CheckGameOver();
}

// ---- lines and the end of the game ----

void GameController1010::CheckLines() {
    std::vector<Coords> cells;
    Grid<std::uint8_t> listed(bricksCount);
    const auto add = [&](Coords c) {
        if (listed.at(c)) return;
        listed.at(c) = 1;
        cells.push_back(c);
    };
    const auto full = [&](Coords from, Coords step, std::int32_t length) {
        for (std::int32_t i = 0; i < length; ++i) {
            if (field.at(from.x + step.x * i, from.y + step.y * i).IsNull()) return false;
        }
        return true;
    };
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        if (!full({x, 0}, {0, 1}, bricksCount.y)) continue;
        for (std::int32_t y = 0; y < bricksCount.y; ++y) add({x, y});
    }
    for (std::int32_t y = 0; y < bricksCount.y; ++y) {
        if (!full({0, y}, {1, 0}, bricksCount.x)) continue;
        for (std::int32_t x = 0; x < bricksCount.x; ++x) add({x, y});
    }
    if (!cells.empty()) soundCollection->GetSfx(SoundId::Merging)->Play();
    for (const Coords c : cells) {
        NumberedBrick& brick = *field.at(c);
        const Ref<NumberedBrick> doomed(brick);
        brick.DoMergingAnimation([doomed] {
            if (NumberedBrick* b = doomed.Get()) b->Destroy();
        });
        field.at(c) = nullptr;
        gameState->SetScore(Saturating::Add(gameState->Score(), 1));
    }
}

bool GameController1010::IsCanPlaceFigure(std::int32_t x, std::int32_t y,
                                          const FigureController& figure) const {
    return FigurePlacement::IsCanPlaceFigure(field, x, y, figure);
}

bool GameController1010::AnythingFits() const {
    return FigurePlacement::AnyFigureFits(field, figureControllers);
}

void GameController1010::CheckGameOver() {
    LoseWhenNothingFits(*gameState);
}

// ---- saving ----

std::int32_t GameController1010::StoredNumber(const NumberedBrick* brick) {
    if (!brick) return 0;
    return brick->Number() == 0 ? kStoredColorZero : brick->Number();
}

std::int32_t GameController1010::ColorOfStored(std::int32_t value) {
    return value == kStoredColorZero ? 0 : value;
}

void GameController1010::SaveGame() {
    std::vector<std::int32_t> indexes;
    indexes.reserve(figureControllers.size());
    for (const auto& slot : figureControllers) {
        indexes.push_back(slot->bricks.empty() ? 0 : slot->bricks.front()->Number());
    }
    gameState->SetField(StoredField::Write(field, StoredNumber));
    gameState->SetFigures(figures, indexes, figureRotations);
    UserProgress::Current().SaveGameState(GameId());
}

// ---- hooks of the base ----

void GameController1010::OnLastChanceCompleted() {
    const ProgressBatch batch;  // the cleared board and, where nothing fits it, its loss
    gameState->SetIsGameOver(false);
    gameState->ClearSave();
    SaveGame();
    LoseWhenNothingFits(*gameState, true);
}

void GameController1010::HighlightFigures(bool active) {
    FigurePlacement::HighlightFigures(*this, figureControllers, active);
}

void GameController1010::OnFigureRemoved(FigureController& figure) {
    FigureSlots::MarkUsed(figureControllers, figures, figure);
    if (FigureSlots::AllUsed(figureControllers)) SpawnNewFigures();
    SaveGame();
}

void GameController1010::OnClearGame() {
    FigureSlots::RemoveAll(figureControllers);
}

const std::string& GameController1010::GameId() const {
    return gameObject().name();
}

}  // namespace brickyard
