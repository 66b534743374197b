/*
 * Shows the rings game and turns taps and drags into moves, while RingsModel decides every
 * outcome. A drop gets a whole plan from the model, is stored at once and only then played, so the
 * screen trails the model and an interrupted turn resumes at its end. When a drop completes lines,
 * the DrawLines coroutine brings the next waiting set later, and code that rebuilds the board has
 * to stop it first. Start, a resumed record and undo all meet in ShowStart, which needs the cell
 * holders to be spawned already.
 */
#include "games/rings/GameController_Rings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "framework/BoostersController.h"
#include "framework/Brick.h"
#include "framework/PlaySfx.h"
#include "framework/ProgressBatch.h"
#include "framework/Saturating.h"
#include "framework/SoundCollection.h"
#include "framework/StoredRecord.h"
#include "framework/ThemeController.h"
#include "framework/UserProgress.h"
#include "framework/boosters/Undo.h"
#include "games/rings/boosters/RemoveFigureRings.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/Motion.h"
#include "platform/PreferenceStore.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

namespace brickyard {

namespace {

// 180 / pi: atan2 answers in radians, while CreateLine sets its rotation in degrees.
constexpr float kRadiansToDegrees = 57.29577951308232f;
// The line bar's thickness, in the board's units.
constexpr float kLineWidth = 26.0f;

}  // namespace

// ---- creation ----

void GameController_Rings::Start() {
    rings = RingsBoard(bricksCount);
    // The base's grid of numbered bricks stays empty; it only gives the board its size.
    field = BrickField(bricksCount);
    // The empty-cell tiles are made once here, not in StartGame, which spawns only the ring
    // holders under the same parent.
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) SpawnEmptyBrick({x, y});
    }
    // The argument is the record's Range: with 8 colours, CheckRings accepts slots holding 0 to 7.
    // The model is built on gameState, so this comes before it.
    TakeGameState({colorsCount});
    model_ = std::make_unique<RingsModel>(ModelRules(), gameState);
    StartGame();
}

// Start copies the authored values into the model through this, so they must be set before Start
// runs; changing the fields afterwards does not alter the rules already handed over.
RingsModel::Rules GameController_Rings::ModelRules() const {
    RingsModel::Rules rules;
    rules.size = bricksCount;
    rules.coinProbability = coinProbability;
    rules.startColorsCount = startColorsCount;
    rules.colorsCount = colorsCount;
    rules.scoresForUpgrade = scoresForUpgrade;
    rules.colorsProbabilities = colorsProbabilities;
    return rules;
}

void GameController_Rings::SpawnEmptyBrick(Coords coords) {
    auto& tile = Instantiate<Brick>(Required(emptyBrickPrefab, "empty-cell template"),
                                    &fieldTransform->gameObject());
    PlaceInCell(tile.rectTransform(), coords);
}

// The entry in `rings` is overwritten without destroying a holder it already refers to. A rebuild
// therefore clears the old holders first, as PlayUndo does.
void GameController_Rings::SpawnRingBrick(Coords coords) {
    auto& cell = Instantiate<RingsController>(Required(brickPrefab, "rings cell template"),
                                              &fieldTransform->gameObject());
    PlaceInCell(cell.rectTransform(), coords);
    ListenToTaps(cell);
    rings.at(coords) = cell;
}

void GameController_Rings::SpawnRingBricks() {
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) SpawnRingBrick({x, y});
    }
}

// ---- starting and resuming ----

void GameController_Rings::StartGame() {
    // A rebuild voids the deal still pending for the board thrown away.
    StopDrawLines();
    lines.clear();
    currentRing = nullptr;
    // Before ShowStart, because ShowModel fills only cells that have a holder and passes over the
    // rest.
    SpawnRingBricks();
    ShowStart(model_->Begin());
}

void GameController_Rings::ShowStart(const RingsModel::Start& start) {
    if (!start.unresumable.empty())
        StoredRecord::KeepUnresumable(PreferenceStore::Instance(), GameId(), start.unresumable);
    ShowModel();
    // A resumed game gets no second round of start boosters and needs no save, but its board may
    // already be lost, so that is still tested.
    if (start.resumed) {
        CheckGameOver();
        return;
    }
    SetStartBoosters();
    const ProgressBatch batch;  // the deal and its lost mark in one write
    SaveGame();
    CheckGameOver();
}

void GameController_Rings::ShowModel() {
    const RingValues& board = model_->Board();
    for (std::int32_t x = 0; x < rings.Width(); ++x) {
        for (std::int32_t y = 0; y < rings.Height(); ++y) {
            if (RingsController* cell = rings.at(x, y).Get()) cell->Show(board.at(x, y));
        }
    }
    // The old holder goes before a new one comes: SpawnNextRing would just overwrite the reference
    // and leave the old set on screen.
    OnClearGame();
    ShowNextRing(model_->Next());
}

// ---- the waiting set ----

void GameController_Rings::SpawnNextRing() {
    auto& set = Instantiate<NextRingController>(Required(nextRingPrefab, "waiting set template"),
                                                &nextRingParent->gameObject());
    RectTransform& rect = set.transform();
    // The holder's own Start keeps this position as the home it glides back to after a failed
    // drop.
    rect.SetAnchors({0.5f, 0.5f});
    rect.anchoredPosition = {0.0f, 0.0f};
    // Init creates the inner cell. Without it, the SetState calls in ShowNextRing would do nothing
    // and the set would stay bare.
    set.Init(Required(brickPrefab, "rings cell template"));
    set.PointerDown.Subscribe([this](NextRingController& pressed) { RingOnPointerDown(pressed); },
                              *this);
    set.PointerUp.Subscribe([this](NextRingController& released) { RingOnPointerUp(released); },
                            *this);
    nextRing = set;
}

void GameController_Rings::ShowNextRing(const RingCell& states) {
    if (RingsRules::IsEmpty(states)) return;
    SpawnNextRing();
    // The index is the slot, so a set of {empty, 2, empty} makes the single call SetState(1, 2).
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i] != RingsRules::kEmpty)
            nextRing->SetState(static_cast<std::int32_t>(i), states[i]);
    }
}

std::optional<Coords> GameController_Rings::CellOf(const Component* target) const {
    // Without this test a null target would match the first cell whose holder is gone.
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
    // While a booster is armed, a press on the set counts as a tap on a booster target and lights
    // no cells.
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
            // Hiding ignores `set`, which is null on release, and reaches each cell whether or not
            // the set fits it. Showing requires the current waiting set, as that is the one the
            // model's Fits answers for.
            if (!value) {
                cell->Highlight(false);
            } else if (set && set == nextRing.Get() && model_->Fits({x, y})) {
                cell->Highlight(true);
            }
        }
    }
}

void GameController_Rings::RingOnPointerUp(NextRingController& set) {
    // Comes before the early returns, so that each way out leaves the outlines hidden.
    HighlightField(nullptr, false);
    // A holder thrown away while pressed (a booster) is no longer the waiting set.
    if (&set != nextRing.Get()) return;
    // A press released without any dragging has no drop position and makes no move.
    const std::optional<Vec2> at = set.DropPosition();
    if (!at) return;
    // Off the board or on a cell whose slots are taken, the set glides home.
    const std::optional<RingsModel::Plan> plan =
        model_->Drop(BrickPositionToCoords(*at, set.transform().pivot));
    if (!plan) return;
    // The model already stands at the turn's end here, and storing it before playing means that
    // closing the game during the effects loses nothing.
    StoreTurn(plan->Coins());
    PlayDrop(*plan);
    // This can find the game lost while line effects still run, because the model has already
    // dealt the next set.
    CheckGameOver();
}

// The record is saved even when no coins were won; won coins must be set before SaveGame, since
// they go out with that save.
void GameController_Rings::StoreTurn(std::int32_t coins) {
    const ProgressBatch batch;
    UserProgress& progress = UserProgress::Current();
    // Stored with the board the move leaves, which the game saves next.
    if (coins > 0) progress.SetCoinsWithNextGameSave(Saturating::Add(progress.Coins(), coins));
    SaveGame();
}

void GameController_Rings::PlayDrop(const RingsModel::Plan& plan) {
    RingsController& cell = *rings.at(plan.cell);
    // Kept beyond this call, because DrawLines shows the coin of a completed line here after its
    // waits.
    currentRing = cell;
    // A cell filled with one colour plays its own clearing effect.
    cell.Merge(plan.set);
    if (const std::optional<RingsModel::ColorClear>& clear = plan.oneColor) {
        for (const Coords c : clear->cells) rings.at(c)->Clear(clear->color);
        soundCollection->GetSfx(SoundId::Merging)->Play();
        if (clear->coin) ShowCoinEffect(&cell.rectTransform());
    }
    nextRing->Clear();
    soundCollection->GetSfx(SoundId::Landing)->Play();
    // Reset before the next set is shown: ShowNextRing returns early on an empty set and would
    // otherwise leave the old reference in place.
    nextRing = nullptr;
    if (plan.lines.empty()) {
        ShowNextRing(plan.next);
        return;
    }
    PlayLines(plan);
}

void GameController_Rings::PlayLines(const RingsModel::Plan& plan) {
    // The lines and the coin flag are copied into members because DrawLines goes on running after
    // `plan` is gone.
    lines.clear();
    for (const RingsRules::Line& line : plan.lines) {
        RingsLine shown;
        for (const Coords c : line.cells) shown.rings.push_back(rings.at(c));
        shown.colors = line.colors;
        lines.push_back(std::move(shown));
    }
    // Line by line, colour by colour, as the score counted them.
    for (const RingsLine& line : lines) {
        // A cell shared by two lines is visited once for each. If the middle row and the middle
        // column both complete in colour 2, cell (1, 1) gets Clear(2) twice, so Clear must accept
        // a colour already removed.
        for (const std::int32_t color : line.colors) {
            for (const Ref<RingsController>& cell : line.rings) cell->Clear(color);
        }
    }
    linesCoin_ = plan.linesCoin;
    drawLines_ = StartCoroutine(DrawLines());
}

// Before Motion::Duration adjusts them, the delays put the bars 0.15 s after the drop and the next
// set at 0.15 + 0.65 = 0.8 s. The bars last 1.0 s, until 1.15 s, so they overlap the new set
// briefly.
Routine GameController_Rings::DrawLines() {
    co_await WaitForSeconds{Motion::Duration(kLinesDelay)};
    for (const RingsLine& line : lines) CreateLine(line);
    soundCollection->GetSfx(SoundId::Merging)->Play();
    co_await WaitForSeconds{Motion::Duration(kLinesShown)};
    // From here IsDealPending is false and StopDrawLines has nothing to stop, since no wait is
    // left in this routine.
    drawLines_.reset();
    if (RingsController* at = currentRing.Get(); at && linesCoin_)
        ShowCoinEffect(&at->rectTransform());
    // The set dealt at the drop, stored with it already.
    ShowNextRing(model_->Next());
}

// Stopping the routine also drops its ShowNextRing call, so the caller has to show a waiting set
// itself, as StartGame and PlayUndo do through ShowStart. `lines` is left for the caller to clear.
void GameController_Rings::StopDrawLines() {
    if (drawLines_) StopCoroutine(*drawLines_);
    drawLines_.reset();
}

void GameController_Rings::CreateLine(const RingsLine& line) {
    const Template* vfx = Resources::LoadTemplate(kLineVfx);
    // Two cells are the least that give a direction, and rings[1] is read below.
    if (!vfx || line.rings.size() < 2 || line.colors.empty()) return;
    GameObject& effect = Instantiate(*vfx, &lineParent->gameObject());
    RectTransform& rect = effect.rectTransform();
    const Vec2 first = line.rings.front()->Position();
    const Vec2 last = line.rings.back()->Position();
    // On a board of 3 x 3 the second cell is the middle of the line.
    rect.SetPosition(line.rings[1]->Position());
    // Turned so that its upward direction runs from the line's first cell to its last.
    const Vec2 along = last - first;
    // For a line running right, along = (1, 0) gives atan2(-1, 0), or -90 degrees, which turns up
    // into right. A line running straight up gives 0.
    rect.localRotation = std::atan2(-along.x, along.y) * kRadiansToDegrees;
    const Vec2 board = fieldTransform->Size();
    // Each bar is as long as the board's diagonal, enough for the longest line: a 300 x 300 board
    // gives about 424.
    rect.sizeDelta = {kLineWidth, std::sqrt(board.x * board.x + board.y * board.y)};
    if (Image* image = effect.GetComponentInChildren<Image>(true)) {
        // A line completed by several colours still gets one bar, tinted with the first of them.
        image->color = ThemeController::Instance().CurrentTheme().SpriteColor(line.colors.front());
    }
    Destroy(effect, Motion::Duration(kLineLifetime));
}

bool GameController_Rings::AnythingFits() const {
    return model_->AnythingFits();
}

void GameController_Rings::CheckGameOver() {
    LoseWhenNothingFits(*gameState);
}

// ---- saving ----

void GameController_Rings::SaveGame() {
    // The record is the model's, at the end of what it last decided.
    UserProgress::Current().SaveGameState(GameId());
}

// ---- boosters and the last chance ----

GameMove GameController_Rings::TargetMove(const Component* target) const {
    GameMove move;
    if (const std::optional<Coords> cell = CellOf(target)) move.cell = *cell;
    // Piece 0 is the single waiting set. The null test matters while a deal is pending, when
    // nextRing is empty and would equal a null target.
    if (target && target == nextRing.Get()) move.piece = 0;
    return move;
}

void GameController_Rings::BoosterExecute(Component* target) {
    if (boosterType == BoosterType::ClearNumber) {
        Log::Error(kNotImplemented);
        OnBoostersComplete();
        BoostersController::Instance().OnBoosterProceeded(false);
        return;
    }
    const GameMove move = TargetMove(target);
    // Also guards the dereference of Booster's result below, which needs a plan to exist.
    if (!model_->HasTarget(boosterType, move)) return;
    if (boosterType == BoosterType::Undo) {
        PlayUndo();
        return;
    }
    PlayBooster(*model_->Booster(boosterType, move));
    OnBoostersComplete();
    BoostersController::Instance().OnBoosterProceeded(true);
}

void GameController_Rings::PlayUndo() {
    // The pending deal belongs to the board being thrown away.
    ForgetPendingSteps();
    // The holders on screen go before the model steps back, since SpawnRingBricks then fills
    // `rings` with new ones.
    Undo::ClearGame(rings);
    OnClearGame();
    const RingsModel::ClearPlan plan = *model_->Booster(BoosterType::Undo, {});
    StopDrawLines();
    lines.clear();
    currentRing = nullptr;
    SpawnRingBricks();
    ShowStart(plan.start);
    UserProgress& progress = UserProgress::Current();
    // ShowStart saves a new game but not a resumed one, so the record is saved here for both
    // cases.
    progress.SaveGameState(progress.CurrentGameId());
    progress.Save();
    // The board is rebuilt even when plan.undone is false, so the flag is passed on instead of a
    // fixed true.
    BoostersController::Instance().OnBoosterProceeded(plan.undone);
}

void GameController_Rings::PlayBooster(const RingsModel::ClearPlan& plan) {
    // Clear without a colour, unlike the per-colour clearing of lines.
    for (const Coords c : plan.cleared) rings.at(c)->Clear();
    if (plan.dealt) {
        if (NextRingController* set = nextRing.Get()) RemoveFigureRings::Execute(*set);
        nextRing = nullptr;
        ShowNextRing(plan.next);
    }
}

// The figure passed in is not looked at: the move names no cell and takes piece 0, the one waiting
// set.
void GameController_Rings::OnFigureRemoved(FigureController&) {
    if (const auto plan = model_->Booster(BoosterType::RemoveFigure,
                                          {GameMove::kNoCell, GameMove::kNoCell, 0, 0}))
        PlayBooster(*plan);
}

// Throws away only the waiting set. ShowModel relies on the cells staying, as it fills them just
// before calling this.
void GameController_Rings::OnClearGame() {
    if (NextRingController* set = nextRing.Get()) set->Clear();
    nextRing = nullptr;
}

void GameController_Rings::HighlightBricks(bool active) {
    const RingValues& board = model_->Board();
    for (std::int32_t x = 0; x < rings.Width(); ++x) {
        for (std::int32_t y = 0; y < rings.Height(); ++y) {
            RingsController* cell = rings.at(x, y).Get();
            // Lowering goes to every cell: one may have emptied while lifted.
            if (cell && (!active || !RingsRules::IsEmpty(board.at(x, y))))
                SetSortingOrder(cell->gameObject(), active);
        }
    }
}

void GameController_Rings::HighlightFigures(bool active) {
    // Between a drop and the next deal there is no set to lift.
    if (NextRingController* set = nextRing.Get()) SetSortingOrder(set->gameObject(), active);
}

void GameController_Rings::LastChance(const brickyard::LastChance& lastChance) {
    const std::optional<RingsModel::ClearPlan> plan = model_->LastChanceTaken(lastChance);
    if (!plan) {
        Log::Error(kNotImplemented);
        // The game stays over: its panel, taken down for the last chance, comes back
        // with the restart controls rather than leaving a lost board without one.
        OnGameOver(false);
        return;
    }
    // The model has already applied the last chance. The screen catches up here, and
    // OnLastChanceCompleted then saves and tests for a loss again.
    PlayBooster(*plan);
    OnLastChanceCompleted();
}

void GameController_Rings::OnLastChanceCompleted() {
    const ProgressBatch batch;  // the cleared board and, where nothing fits it, its loss
    SaveGame();
    LoseWhenNothingFits(*gameState, true);
}

}  // namespace brickyard
