#include "games/get11/GameController_Get11.h"

#include <string>
#include <utility>
#include <vector>

#include "framework/BoostersController.h"
#include "framework/NumberedBrick.h"
#include "framework/ProgressBatch.h"
#include "framework/Saturating.h"
#include "framework/SoundCollection.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "framework/boosters/BoostersHelper.h"
#include "games/get11/Get11Range.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/RectTransform.h"

namespace brickyard {

// ---- creation ----

void GameController_Get11::Start() {
    field = BrickField(bricksCount);
    TakeGameState(Get11Range::Of(bricksCount));
    // The model plays on the progress store's record; the last chance it is given comes
    // with each offer, and which boosters show is the panel's.
    Get11Model::Settings settings;
    settings.size = bricksCount;
    settings.coinProbability = coinProbability;
    model_ = std::make_unique<Get11Model>(std::move(settings), gameState);
    StartGame();
}

// Makes the brick a child of fieldTransform, which is how ResetBoard finds bricks that have left
// `field`. The cell is overwritten without a check, so callers pass empty cells.
NumberedBrick& GameController_Get11::SpawnBrick(Coords coords, std::int32_t number) {
    auto& brick = Instantiate<NumberedBrick>(Required(brickPrefab, "brick template"),
                                             &fieldTransform->gameObject());
    PlaceInCell(brick.rectTransform(), coords);
    brick.SetNumber(number);
    brick.SetColorIndex(GetColorIndex(number));
    field.at(coords) = brick;
    brick.PointerClick.Subscribe(
        [this](Brick& tapped) { OnClick(static_cast<NumberedBrick&>(tapped)); }, *this);
    return brick;
}

// ---- starting, resuming, saving ----

void GameController_Get11::StartGame() {
    ResetBoard();
    const std::vector<std::int32_t> stored = gameState->GetField();
    if (!gameState->IsGameOver() && !stored.empty() && !model_->Fits(stored)) {
        StoredRecord::KeepUnresumable(PreferenceStore::Instance(), name(),
                                      "its board has " + std::to_string(stored.size()) + " cells");
    }
    if (std::optional<Get11Plan> resumed = model_->Resume()) {
        ShowBoard(resumed->before);
        // A board stored with holes settles; the settled board is stored before it shows.
        if (!resumed->drops.empty()) SaveGame();
        isAnimating = true;
        Play(std::make_shared<const Get11Plan>(std::move(*resumed)));
        return;
    }
    const Get11Plan dealt = model_->Deal();
    ShowBoard(dealt.board);
    SetStartBoosters();
    SaveGame();
}

void GameController_Get11::ResetBoard() {
    // Timed steps of a plan that was cut short must not reach the new board, nor leave it
    // deaf to taps.
    ForgetPendingSteps();
    isAnimating = false;
    lastChancePlaying_ = false;
    // Bricks playing their destroy animation go too.
    ClearBoardBricks();
}

void GameController_Get11::ShowBoard(const Get11Rules::Board& board) {
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            if (board.at(x, y) >= 1) SpawnBrick({x, y}, board.at(x, y));
        }
    }
}

void GameController_Get11::SaveGame() {
    // The record is the model's: it holds the end of the step decided last.
    UserProgress::Current().SaveGameState(name());
}

void GameController_Get11::StoreStep(const Get11Plan& plan) {
    // The step's end and its coin in one write (a booster's spending joins it: the booster
    // runs inside a batch of its own).
    const ProgressBatch batch;
    UserProgress& progress = UserProgress::Current();
    if (plan.coin) progress.SetCoinsWithNextGameSave(Saturating::Add(progress.Coins(), 1));
    progress.SaveGameState(name());
}

// ---- input ----

std::optional<Coords> GameController_Get11::CellOf(const NumberedBrick& brick) const {
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            if (field.at(x, y) == &brick) return Coords{x, y};
        }
    }
    return std::nullopt;
}

void GameController_Get11::OnClick(NumberedBrick& brick) {
    if (isBoosterSelected) {
        // A booster waits for a still board: the step that plays has its end stored, and
        // an ignored tap leaves the booster armed and unused.
        if (!isAnimating) OnHighlightedTargetClick(&brick);
        return;
    }
    if (isAnimating) return;
    const std::optional<Coords> cell = CellOf(brick);
    if (!cell) return;
    // A lone brick merges nothing: no step, nothing stored.
    std::optional<Get11Plan> turn = model_->Tap(*cell);
    if (!turn) return;
    StoreStep(*turn);
    isAnimating = true;
    Play(std::make_shared<const Get11Plan>(std::move(*turn)));
}

// ---- a decided step, played ----

void GameController_Get11::Play(Plan plan) {
    if (!plan->slides.empty()) {
        const Ref<NumberedBrick> target = field.at(plan->tapped);
        std::vector<BrickPath> paths;
        paths.reserve(plan->slides.size());
        // The group leaves the board at once; its bricks stay on screen and slide.
        for (const Get11Plan::Slide& slide : plan->slides) {
            paths.push_back({field.at(slide.from), slide.cells});
            field.at(slide.from) = nullptr;
        }
        AnimateMerge(std::move(paths), Later([this, plan, target] { FinishMerge(plan, target); }));
        return;
    }
    if (!plan->cleared.empty()) {
        Clear(plan);
        return;
    }
    Fall(plan);
}

void GameController_Get11::FinishMerge(const Plan& plan, Ref<NumberedBrick> target) {
    NumberedBrick* brick = target.Get();
    if (!brick) {
        Fall(plan);
        return;
    }
    soundCollection->GetSfx(SoundId::Merging)->Play();
    brick->SetNumber(plan->merged);
    brick->SetColorIndex(GetColorIndex(plan->merged));
    brick->transform().SetAsLastSibling();
    brick->DoMergingAnimation(Later([this, plan, target] {
        if (plan->coin) {
            const NumberedBrick* merged = target.Get();
            ShowCoinEffect(merged ? &merged->transform() : nullptr);
        }
        Fall(plan);
    }));
}

void GameController_Get11::Clear(const Plan& plan) {
    if (plan->blast) {
        // The centre goes at once and its area a moment later; the board settles once the
        // blast is over.
        AnimateDestroy(plan->blastCentre, [this, plan] { Fall(plan); });
        return;
    }
    for (const Coords cell : plan->cleared) BoostersHelper::DestroyBrick(field, cell);
    Fall(plan);
}

void GameController_Get11::Fall(const Plan& plan) {
    if (plan->falls.empty()) {
        Drop(plan);
        return;
    }
    // The board takes every fall before the first glide starts, as a glide no longer than
    // a frame lands inside the call that starts it.
    std::vector<Ref<NumberedBrick>> bricks;
    bricks.reserve(plan->falls.size());
    for (const Get11Rules::Fall& fall : plan->falls) {
        bricks.push_back(field.at(fall.from));
        field.at(fall.to) = field.at(fall.from);
        field.at(fall.from) = nullptr;
    }
    // Only the first brick's landing continues: all glide for the same time.
    Callback landed = Later([this, plan] { Drop(plan); });
    for (std::size_t i = 0; i < bricks.size(); ++i) {
        NumberedBrick* brick = bricks[i].Get();
        if (!brick) continue;
        brick->DoLocalMove(CellPosition(plan->falls[i].to),
                           Later([ref = bricks[i], landed = std::exchange(landed, {})] {
                               if (NumberedBrick* b = ref.Get()) b->DoLandingAnimation(landed);
                           }));
    }
}

void GameController_Get11::Drop(const Plan& plan) {
    if (plan->drops.empty()) {
        EndStep(plan);
        return;
    }
    // The lowest new bricks start one row above the top row, the rest keep their places
    // relative to them, and all glide for the same time, so they land together.
    const std::int32_t lift = bricksCount.y - plan->drops.front().cell.y;
    Callback landed = Later([this, plan] { EndStep(plan); });
    for (const Get11Plan::Drop& drop : plan->drops) {
        NumberedBrick& brick = SpawnBrick(drop.cell, drop.number);
        brick.rectTransform().anchoredPosition = CellPosition({drop.cell.x, drop.cell.y + lift});
        Ref<NumberedBrick> ref = brick;
        brick.DoLocalMove(CellPosition(drop.cell), Later([ref, landed = std::exchange(landed, {})] {
                              if (NumberedBrick* b = ref.Get()) b->DoLandingAnimation(landed);
                          }));
    }
}

void GameController_Get11::EndStep(const Plan& plan) {
    isAnimating = false;
    if (std::exchange(lastChancePlaying_, false)) {
        OnLastChanceCompleted();
        return;
    }
    if (plan->gameOver) Lose(true);
}

void GameController_Get11::Lose(bool lastChanceOffered) {
    isAnimating = true;
    model_->MarkLost();
    UserProgress::Current().SaveGameState(name());
    OnGameOver(lastChanceOffered);
}

// ---- boosters and last chance ----

void GameController_Get11::HighlightField(bool active) {
    if (RectTransform* parent = fieldTransform->parent())
        SetSortingOrder(parent->gameObject(), active);
}

void GameController_Get11::HighlightBricks(bool active) {
    HighlightField(active);
}

void GameController_Get11::BoosterExecute(Component* target) {
    if (isAnimating) return;
    std::optional<Get11Plan> plan;
    if (boosterType == BoosterType::Undo) {
        plan = model_->Undo();
        if (!plan) return;  // nothing to undo: not spent
        // The restored record shows afresh; what the last step left on screen goes.
        ResetBoard();
        ShowBoard(plan->before);
        UserProgress& progress = UserProgress::Current();
        progress.SaveGameState(name());
        progress.Save();
    } else {
        const auto* brick = dynamic_cast<const NumberedBrick*>(target);
        const std::optional<Coords> cell = brick ? CellOf(*brick) : std::nullopt;
        if (cell) plan = model_->Clear(boosterType, *cell);
        if (!plan) return;  // nothing to act on there: not spent
        StoreStep(*plan);
    }
    isAnimating = true;
    Play(std::make_shared<const Get11Plan>(std::move(*plan)));
    BoostersController::Instance().OnBoosterProceeded(true);
}

void GameController_Get11::LastChance(const brickyard::LastChance& lastChance) {
    std::optional<Get11Plan> plan = model_->LastChance(lastChance);
    if (!plan) {
        // Nothing to clear: the loss stands, and a last chance answers one loss.
        OnGameOver(false);
        return;
    }
    StoreStep(*plan);
    isAnimating = true;
    lastChancePlaying_ = true;
    Play(std::make_shared<const Get11Plan>(std::move(*plan)));
}

void GameController_Get11::OnLastChanceCompleted() {
    if (!model_->HasMerge()) Lose(false);
}

}  // namespace brickyard
