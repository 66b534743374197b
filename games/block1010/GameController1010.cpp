#include "games/block1010/GameController1010.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include "framework/Brick.h"
#include "framework/FigurePlacement.h"
#include "framework/NumberedBrick.h"
#include "framework/PlaySfx.h"
#include "framework/ProgressBatch.h"
#include "framework/Saturating.h"
#include "framework/SoundCollection.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "framework/boosters/RemoveFigure.h"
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


}  // namespace

// ---- creation ----

void GameController1010::Start() {
    field = BrickField(bricksCount);
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) SpawnEmptyBrick({x, y});
    }
    TakeGameState();
    for (const auto& slot : figureControllers) {
        slot->PointerUp.Subscribe([this](FigureController& figure) { FigureOnPointerUp(figure); },
                                  *this);
        slot->PointerClick.Subscribe(
            [this](FigureController& figure) { OnHighlightedTargetClick(&figure); }, *this);
    }
    StartGame();
}

void GameController1010::SpawnEmptyBrick(Coords coords) {
    auto& tile = Instantiate<Brick>(Required(emptyBrickPrefab, "empty-cell template"),
                                    &fieldTransform->gameObject());
    PlaceInCell(tile.rectTransform(), coords);
    ListenToTaps(tile);
}

void GameController1010::SpawnBrick(Coords coords, std::int32_t index) {
    auto& brick = Instantiate<NumberedBrick>(Required(brickPrefab, "brick template"),
                                             &fieldTransform->gameObject());
    PlaceInCell(brick.rectTransform(), coords);
    brick.SetNumber(index);
    brick.SetColorIndex(index);
    ListenToTaps(brick);
    field.at(coords) = brick;
}

void GameController1010::ListenToTaps(Brick& brick) {
    brick.PointerClick.Subscribe([this](Brick& tapped) { OnHighlightedTargetClick(&tapped); },
                                 *this);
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

void GameController1010::ClearField() { FigurePlacement::ClearBoardAndSlots(field, figureControllers); }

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
    const std::vector<std::int32_t> stored = gameState->GetField();
    if (stored.empty()) return false;
    if (stored.size() !=
        static_cast<std::size_t>(bricksCount.x) * static_cast<std::size_t>(bricksCount.y)) {
        StoredRecord::KeepUnresumable(PreferenceStore::Instance(), GameId(),
                                      "its board has " + std::to_string(stored.size()) + " cells");
        return false;
    }
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            const std::int32_t v = stored[static_cast<std::size_t>(x * bricksCount.y + y)];
            if (v >= 1 || v == kStoredColorZero) SpawnBrick({x, y}, ColorOfStored(v));
        }
    }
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
    // used; the deal is owed, as at the end of that turn.
    if (AllSlotsUsed()) {
        SpawnNewFigures();
        const ProgressBatch batch;  // the deal and its lost mark in one write
        SaveGame();
        CheckGameOver();
    }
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
    figures.assign(figureControllers.size(), -1);
    figureRotations.assign(figureControllers.size(), 0.0f);
    for (std::size_t i = 0; i < figureControllers.size(); ++i) {
        const std::int32_t shape = Random::Range(0, Figures1010::kCount);
        const float rotation = static_cast<float>(Random::Range(0, 4) * 90);
        const std::int32_t colour = Random::Range(0, maxColorIndex);
        SpawnFigure(*figureControllers[i], shape, rotation, colour);
        figures[i] = shape;
        figureRotations[i] = rotation;
    }
}

void GameController1010::SpawnFigure(FigureController& figure, std::int32_t figureIndex,
                                     float rotation, std::int32_t index) {
    RectTransform& slot = figure.slotRect();
    slot.localRotation = 0.0f;
    const Figures1010::Shape& shape =
        Figures1010::Figures().at(static_cast<std::size_t>(figureIndex));
    const auto rows = static_cast<std::int32_t>(shape.size());
    const auto columns = static_cast<std::int32_t>(shape.front().size());
    // A slot is laid out as four cells by four.
    const Vec2 pitch = slot.Size() * 0.25f;
    const Template& prefab = Required(brickPrefab, "brick template");
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < columns; ++c) {
            if (shape[static_cast<std::size_t>(rows - 1 - r)][static_cast<std::size_t>(c)] != 1)
                continue;
            auto& brick = Instantiate<NumberedBrick>(prefab, &figure.gameObject());
            figure.bricks.emplace_back(brick);
            RectTransform& rect = brick.rectTransform();
            rect.SetAnchors({0.5f, 0.5f});
            rect.anchoredPosition = {
                pitch.x * (static_cast<float>(c) - static_cast<float>(columns) * 0.5f) +
                    pitch.x * rect.pivot.x,
                pitch.y * (static_cast<float>(r) - static_cast<float>(rows) * 0.5f) +
                    pitch.y * rect.pivot.y};
            brick.SetNumber(index);
            brick.SetColorIndex(index);
        }
    }
    figure.Rotate(rotation);
}

void GameController1010::FigureOnPointerUp(FigureController& figure) {
    std::vector<Coords> cells;
    if (!FigurePlacement::TryGetDropCells(*this, figure, cells)) return;
    SaveGameState();

    GameObject& board = fieldTransform->gameObject();
    for (std::size_t i = 0; i < figure.bricks.size(); ++i) {
        NumberedBrick& brick = *figure.bricks[i];
        RectTransform& rect = brick.rectTransform();
        rect.localRotation = 0.0f;
        brick.gameObject().SetParent(&board, false);
        PlaceInCell(rect, cells[i]);
        field.at(cells[i]) = brick;
        ListenToTaps(brick);
        gameState->SetScore(Saturating::Add(gameState->Score(), 1));
    }
    TryWinCoin(&figure.slotRect());
    soundCollection->GetSfx(SoundId::Landing)->Play();

    figures.at(static_cast<std::size_t>(SlotIndex(figure))) = -1;
    figure.bricks.clear();
    figure.ResetPosition();

    CheckLines();
    if (AllSlotsUsed()) SpawnNewFigures();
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

void GameController1010::CheckGameOver() {
    if (FigurePlacement::AnyFigureFits(field, figureControllers)) return;
    gameState->SetIsGameOver(true);
    UserProgress::Current().SaveGameState(GameId());
    OnGameOver();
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
    std::vector<std::int32_t> stored(static_cast<std::size_t>(bricksCount.x) *
                                     static_cast<std::size_t>(bricksCount.y));
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            stored[static_cast<std::size_t>(x * bricksCount.y + y)] =
                StoredNumber(field.at(x, y).Get());
        }
    }
    std::vector<std::int32_t> indexes;
    indexes.reserve(figureControllers.size());
    for (const auto& slot : figureControllers) {
        indexes.push_back(slot->bricks.empty() ? 0 : slot->bricks.front()->Number());
    }
    gameState->SetField(stored);
    gameState->SetFigures(figures, indexes, figureRotations);
    UserProgress::Current().SaveGameState(GameId());
}

// ---- hooks of the base ----

void GameController1010::OnLastChanceCompleted() {
    gameState->SetIsGameOver(false);
    gameState->ClearSave();
    SaveGame();
}

void GameController1010::HighlightFigures(bool active) {
    FigurePlacement::HighlightFigures(*this, figureControllers, active);
}

void GameController1010::OnFigureRemoved(FigureController& figure) {
    figures.at(static_cast<std::size_t>(SlotIndex(figure))) = -1;
    if (AllSlotsUsed()) SpawnNewFigures();
    SaveGame();
}

void GameController1010::OnClearGame() {
    for (const auto& slot : figureControllers) RemoveFigure::Execute(*slot);
}

bool GameController1010::AllSlotsUsed() const {
    return std::all_of(figureControllers.begin(), figureControllers.end(),
                       [](const Ref<FigureController>& slot) { return slot->bricks.empty(); });
}

int GameController1010::SlotIndex(const FigureController& figure) const {
    for (std::size_t i = 0; i < figureControllers.size(); ++i) {
        if (figureControllers[i].Get() == &figure) return static_cast<int>(i);
    }
    return -1;
}

const std::string& GameController1010::GameId() const {
    return gameObject().name();
}

}  // namespace brickyard
