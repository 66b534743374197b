#include "games/block1010/GameController1010.h"

#include <string>

#include "framework/BoostersController.h"
#include "framework/Brick.h"
#include "framework/FigurePlacement.h"
#include "framework/FigureSlots.h"
#include "framework/GameState.h"
#include "framework/NumberedBrick.h"
#include "framework/ProgressBatch.h"
#include "framework/Saturating.h"
#include "framework/SoundCollection.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "framework/boosters/BoostersHelper.h"
#include "framework/boosters/RemoveFigure.h"
#include "games/block1010/Figures1010.h"
#include "platform/Affine2.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/RectTransform.h"

namespace brickyard {

namespace {

// A slot is laid out as four cells by four.
constexpr std::int32_t kSlotCells = 4;

}  // namespace

// ---- creation ----

void GameController1010::Start() {
    BuildEmptyBoard(emptyBrickPrefab);
    TakeGameState({maxColorIndex});
    Block1010Model::Settings rules;
    rules.size = bricksCount;
    rules.slots = static_cast<std::int32_t>(figureControllers.size());
    rules.coinProbability = coinProbability;
    rules.colors = maxColorIndex;
    model_ = std::make_unique<Block1010Model>(gameState, rules);
    FigureSlots::Listen(*this, figureControllers,
                        [this](FigureController& figure) { FigureOnPointerUp(figure); });
    StartGame();
}

// ---- starting and resuming ----

void GameController1010::StartGame() {
    ShowStart(model_->StartGame());
}

void GameController1010::ShowStart(const Block1010Model::Start& start) {
    if (!start.unresumable.empty())
        StoredRecord::KeepUnresumable(PreferenceStore::Instance(), GameId(), start.unresumable);
    ShowPosition();
    if (!start.resumed) {
        SetStartBoosters();
        SaveGame();
        return;
    }
    if (!start.dealt && !start.gameOver) return;
    {
        const ProgressBatch batch;  // the owed deal and its lost mark in one write
        SaveGame();
    }
    if (start.gameOver) OnGameOver();
}

void GameController1010::ShowPosition() {
    ClearField();
    const Block1010Model::Board& board = model_->board();
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            const std::int32_t stored = board.at(x, y);
            if (stored == 0) continue;
            const std::int32_t color = Block1010Model::ColorOf(stored);
            SpawnBrickInCell({x, y}, color, color);
        }
    }
    ShowFigures(model_->figures());
}

void GameController1010::ClearField() {
    FigurePlacement::ClearBoardAndSlots(field, figureControllers);
}

// ---- figures ----

void GameController1010::ShowFigures(const std::vector<Block1010Model::Figure>& figures) {
    for (std::size_t i = 0; i < figures.size() && i < figureControllers.size(); ++i) {
        if (figures[i].Waiting()) SpawnFigure(*figureControllers[i], figures[i]);
    }
}

void GameController1010::SpawnFigure(FigureController& slot, const Block1010Model::Figure& figure) {
    const Figures1010::Shape& shape =
        Figures1010::Figures().at(static_cast<std::size_t>(figure.shape));
    const std::int32_t color = figure.color;
    FigureSlots::Build(slot, Required(brickPrefab, "brick template"), shape, figure.rotation,
                       kSlotCells, [color](NumberedBrick& brick) {
                           brick.SetNumber(color);
                           brick.SetColorIndex(color);
                       });
}

std::vector<std::int32_t> GameController1010::Figures() const {
    std::vector<std::int32_t> shapes;
    for (const Block1010Model::Figure& figure : model_->figures()) shapes.push_back(figure.shape);
    return shapes;
}

std::vector<float> GameController1010::FigureRotations() const {
    std::vector<float> turns;
    for (const Block1010Model::Figure& figure : model_->figures()) turns.push_back(figure.rotation);
    return turns;
}

// ---- a placement ----

std::optional<Coords> GameController1010::DropCell(const FigureController& figure) const {
    if (figure.bricks.empty() || !figure.bricks.front()) return std::nullopt;
    // Carried, the slot stands offset() above the finger's point at full scale, turned
    // as dealt; the first brick keeps its place in the slot's layout. That fixes the
    // cell under it from the finger alone, whatever frame the lift glide has reached.
    const RectTransform& slot = figure.slotRect();
    const RectTransform* parent = slot.parent();
    if (!parent) return std::nullopt;
    const Vec2 anchorReference = slot.localPosition() - slot.anchoredPosition;
    const Vec2 carried = anchorReference + figure.targetPosition() + figure.offset();
    const RectTransform& first = figure.bricks.front()->rectTransform();
    const Vec2 brick =
        carried + Affine2::RotateDegrees(slot.localRotation).ApplyVector(first.localPosition());
    return BrickPositionToCoords(parent->LocalToWorld().Apply(brick), first.pivot);
}

void GameController1010::FigureOnPointerUp(FigureController& figure) {
    const int slot = FigureSlots::IndexOf(figureControllers, figure);
    const std::optional<Coords> cell = DropCell(figure);
    // A drop that does not fit changes nothing; the figure glides home by itself.
    if (slot >= 0 && cell) PlaceFigure(slot, *cell);
}

bool GameController1010::PlaceFigure(std::int32_t slot, Coords firstBrickCell) {
    const std::optional<Block1010Model::TurnPlan> plan = model_->Place(slot, firstBrickCell);
    if (!plan) return false;
    {
        const ProgressBatch batch;  // the turn's end, its coin and its lost mark in one write
        if (plan->coin) {
            UserProgress& progress = UserProgress::Current();
            progress.SetCoinsWithNextGameSave(Saturating::Add(progress.Coins(), 1));
        }
        SaveGame();
    }
    ShowTurn(*plan);
    if (plan->gameOver) OnGameOver();
    return true;
}

void GameController1010::ShowTurn(const Block1010Model::TurnPlan& plan) {
    FigureController& figure = *figureControllers.at(static_cast<std::size_t>(plan.slot));
    // Land gives a point per brick to the record it is handed; the model has counted
    // the turn's points already.
    GameState uncounted;
    FigureSlots::Land(*this, uncounted, figure, plan.cells);
    if (plan.coin) ShowCoinEffect(&figure.slotRect());
    soundCollection->GetSfx(SoundId::Landing)->Play();
    figure.bricks.clear();  // they belong to the board now
    figure.ResetPosition();

    if (!plan.cleared.empty()) soundCollection->GetSfx(SoundId::Merging)->Play();
    for (const Coords c : plan.cleared) {
        NumberedBrick& brick = *field.at(c);
        const Ref<NumberedBrick> doomed(brick);
        brick.DoMergingAnimation([doomed] {
            if (NumberedBrick* b = doomed.Get()) b->Destroy();
        });
        field.at(c) = nullptr;
    }
    ShowFigures(plan.dealt);
}

bool GameController1010::IsCanPlaceFigure(std::int32_t x, std::int32_t y,
                                          const FigureController& figure) const {
    const int slot = FigureSlots::IndexOf(figureControllers, figure);
    if (slot < 0) return false;
    const Block1010Model::Figure& waiting = model_->figures().at(static_cast<std::size_t>(slot));
    if (!waiting.Waiting()) return false;
    return FigureFits::FitsAt(model_->board(), {x, y},
                              Block1010Model::ShapeCells(waiting.shape, waiting.rotation));
}

bool GameController1010::AnythingFits() const {
    return model_->AnythingFits();
}

// ---- boosters and the last chance ----

void GameController1010::BoosterExecute(Component* target) {
    if (boosterType == BoosterType::Undo) {
        UndoMove();
        return;
    }
    const std::optional<GameMove> move = BoosterTarget(target);
    if (!move) return;
    // A booster that would find nothing to act on is not spent: it stays armed for the
    // next tap, and no undo point is left behind.
    const std::optional<Block1010Model::BoosterPlan> plan = model_->Boost(boosterType, *move);
    if (!plan) return;
    SaveGame();  // in the transaction of the tap, with the booster's spending
    ShowBooster(*plan);
    BoostersController::Instance().OnBoosterProceeded(true);
}

std::optional<GameMove> GameController1010::BoosterTarget(Component* target) const {
    GameMove move;
    if (boosterType == BoosterType::RemoveFigure) {
        const auto* figure = dynamic_cast<const FigureController*>(target);
        if (!figure) return std::nullopt;
        move.piece = FigureSlots::IndexOf(figureControllers, *figure);
        return move;
    }
    // Board bricks and empty-cell tiles stand where the layout puts their cells.
    const auto* brick = dynamic_cast<const Brick*>(target);
    if (!brick) return std::nullopt;
    move.cell = GetCoords(*brick);
    return move;
}

void GameController1010::ShowBooster(const Block1010Model::BoosterPlan& plan) {
    switch (plan.type) {
        case BoosterType::RemoveFigure:
            RemoveFigure::Execute(*figureControllers.at(static_cast<std::size_t>(plan.slot)));
            ShowFigures(plan.dealt);
            break;
        case BoosterType::Explosion:
            // The blast's bricks leave the board at once and are seen to go with its
            // effect; a loss it leaves is shown once the effect is over.
            AnimateDestroy(plan.cell, [this, lost = plan.gameOver] {
                if (lost) OnGameOver();
            });
            return;
        default:
            DestroyBricks(plan.cleared);
            break;
    }
    if (plan.gameOver) OnGameOver();
}

void GameController1010::DestroyBricks(const std::vector<Coords>& cells) {
    for (const Coords c : cells) BoostersHelper::DestroyBrick(field, c);
}

void GameController1010::UndoMove() {
    const std::optional<Block1010Model::Start> start = model_->Undo();
    if (!start) return;  // nothing to undo spends nothing
    // A pending explosion must not reach the restored board.
    ForgetPendingSteps();
    ShowStart(*start);
    UserProgress& progress = UserProgress::Current();
    progress.SaveGameState(GameId());
    progress.Save();
    BoostersController::Instance().OnBoosterProceeded(true);
}

void GameController1010::LastChance(const brickyard::LastChance& lastChance) {
    const Block1010Model::LastChancePlan plan = model_->LastChanceOn(lastChance);
    SaveGame();
    if (lastChance.LastChanceType == LastChanceType::Explosion) {
        AnimateDestroy({bricksCount.x / 2, bricksCount.y / 2}, [this] { OnLastChanceCompleted(); });
        return;
    }
    DestroyBricks(plan.cleared);
    OnLastChanceCompleted();
}

void GameController1010::OnLastChanceCompleted() {
    // A last chance answers one loss: a board it leaves lost offers no second one.
    if (model_->IsGameOver()) OnGameOver(false);
}

void GameController1010::HighlightFigures(bool active) {
    FigurePlacement::HighlightFigures(*this, figureControllers, active);
}

// ---- saving ----

void GameController1010::SaveGame() {
    UserProgress::Current().SaveGameState(GameId());
}

std::int32_t GameController1010::StoredNumber(const NumberedBrick* brick) {
    if (!brick) return 0;
    return Block1010Model::StoredOf(brick->Number());
}

// The object's name is the key for saving and for reporting unusable records, so renaming the
// object would change which record is used.
const std::string& GameController1010::GameId() const {
    return gameObject().name();
}

}  // namespace brickyard
