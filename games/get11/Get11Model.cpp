/*
 * Decides the game's steps on a board of numbers and keeps the record in line with it. A tap or a
 * clearing booster first checks that it can act, saves the undo point, changes the board, then
 * lets Settle drop the columns, fill the holes and test for a loss, and ends with Commit. The undo
 * point has to come before Commit, while the record still holds the old board. These steps only
 * report a loss in their plan; the GameModel operations near the end wrap them and mark it.
 */
#include "games/get11/Get11Model.h"

#include <algorithm>
#include <utility>

#include "framework/BaseGameController.h"
#include "framework/TemplateParts.h"
#include "games/get11/Get11Layout.h"
#include "games/get11/Get11Range.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace brickyard {

namespace {

constexpr const char* kValues = "Games/Get11";

// The layout is taken whole or not at all: a read that throws may already have filled some fields,
// so the built-in values replace all of them. The coin chance is outside Unplayable's test and is
// handled on its own, so a bad one does not cost the authored board.
Get11Layout ReadLayout(const Json& values) {
    Get11Layout layout;
    try {
        FromJson(values, layout);
    } catch (const JsonReadError& error) {
        Log::Error(std::string(kValues) + ": " + error.what() + "; using the built-in layout");
        return {};
    }
    if (const std::string why = layout.Unplayable(); !why.empty()) {
        Log::Error(std::string(kValues) + ": " + why + "; using the built-in layout");
        return {};
    }
    TemplateParts::KeepCoinChance(kValues, layout.coinProbability);
    return layout;
}

// Column after column, each from row 0 up: on a 5 by 5 board cell (1, 0) is stored at index 5.
// Resume reads in this same order, so changing one without the other would scramble stored boards.
std::vector<std::int32_t> Flattened(const Get11Rules::Board& board) {
    std::vector<std::int32_t> stored;
    stored.reserve(static_cast<std::size_t>(board.Width()) *
                   static_cast<std::size_t>(board.Height()));
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) stored.push_back(board.at(x, y));
    }
    return stored;
}

}  // namespace

Get11Model::Settings Get11Model::Settings::From(const ModelSettings& settings) {
    const Get11Layout layout = ReadLayout(settings.values);
    Settings made;
    made.size = {layout.columns, layout.rows};
    made.coinProbability = layout.coinProbability;
    made.lastChance = settings.preset.lastChance;
    for (const BoosterConfig& config : settings.preset.BoosterConfigs()) {
        // An entry without a booster object has no type to offer and is passed over.
        if (config.booster) made.boosters.push_back(config.booster->Type);
    }
    return made;
}

// Members are built in the order they are declared, so settings_ must stay ahead of the boards
// that take their size from it, and edges_ ahead of neighbours_. The board is no position to play
// until Resume or Deal has filled it.
Get11Model::Get11Model(Settings settings, std::shared_ptr<GameState> record)
    : settings_(std::move(settings)),
      record_(std::move(record)),
      board_(settings_.size),
      edges_{Board(settings_.size)},
      neighbours_(edges_) {}

std::unique_ptr<Get11Model> Get11Model::FromStored(const ModelSettings& settings,
                                                   const std::string& storedText) {
    const Settings rules = Settings::From(settings);
    auto record = std::make_shared<GameState>();
    std::string why;
    if (!storedText.empty() && !TryFromJsonText(storedText, *record, why)) {
        Log::Error("Get11Model: the stored record does not read (" + why + "); a new game");
        // The failed read may have left the record half filled, so a new one takes its place.
        record = std::make_shared<GameState>();
    }
    // Out of range it is damaged: a new game keeping the best, as the window takes it.
    record->SetRange(Get11Range::Of(rules.size));
    if (!record->OutOfRange().empty()) {
        auto fresh = std::make_shared<GameState>();
        fresh->SetRange(Get11Range::Of(rules.size));
        fresh->KeepBestOf(*record);
        record = std::move(fresh);
    } else if (!record->HistoryOutOfRange().empty()) {
        // Here the position itself is in range and stays; only the undo points are given up.
        record->ClearSave();
    }
    auto model = std::make_unique<Get11Model>(rules, std::move(record));
    // Resuming can succeed on a board without a pair. No screen plays this plan, so the loss is
    // marked here.
    if (const std::optional<Get11Plan> resumed = model->Resume()) {
        if (resumed->gameOver) model->MarkLost();
    } else {
        model->Deal();
    }
    return model;
}

// ---- the shown game's steps ----

bool Get11Model::Fits(const std::vector<std::int32_t>& stored) const {
    return stored.size() ==
           static_cast<std::size_t>(board_.Width()) * static_cast<std::size_t>(board_.Height());
}

std::optional<Get11Plan> Get11Model::Resume() {
    if (record_->IsGameOver()) return std::nullopt;
    const std::vector<std::int32_t> stored = record_->GetField();
    if (stored.empty() || !Fits(stored)) return std::nullopt;
    lastChanceTaken_ = false;
    std::size_t i = 0;
    // Reads in Flattened's order. Values below 1 become exactly 0 because Falls and EmptyCells
    // know a hole only by 0; a negative number would stay on the board as a brick.
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y)
            board_.at(x, y) = std::max(stored[i++], 0);
    }
    Get11Plan plan;
    plan.before = board_;
    // A board stored by hand (or by an older turn cut short) may hold holes; left so, it
    // could neither go on nor end.
    Settle(plan);
    // Testing the drops is enough: a fall needs a hole below it, and that hole moves up the column
    // and is filled, so falls never come without drops. A board without holes is already what the
    // record holds.
    if (!plan.drops.empty()) Commit();
    return plan;
}

Get11Plan Get11Model::Deal() {
    lastChanceTaken_ = false;
    record_->SetScore(0);
    record_->SetIsGameOver(false);
    board_.Fill(0);
    Get11Plan plan;
    std::int32_t highest = 0;
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            // The highest number starts at 0 and the draws stay at 3 or less while it is below 5,
            // so a dealt board holds only 1 to 3.
            board_.at(x, y) = DrawNumber(highest);
            highest = std::max(highest, board_.at(x, y));
        }
    }
    plan.before = board_;
    plan.board = board_;
    plan.gameOver = !HasMerge();
    Commit();
    return plan;
}

std::optional<Get11Plan> Get11Model::Tap(Coords cell) {
    if (record_->IsGameOver() || !board_.InBounds(cell) || !HasPartner(cell)) return std::nullopt;
    lastChanceTaken_ = false;
    Get11Plan plan;
    plan.before = board_;
    plan.tapped = cell;
    // The group starts with the tapped cell. Both searches read the board, so they run before the
    // group's cells are emptied.
    const std::vector<Coords> group = Get11Rules::Group(board_, cell, edges_);
    std::vector<std::vector<Coords>> routes = Get11Rules::MergePaths(board_, group, edges_);
    // There is one route for each brick except the tapped one, so routes[0] belongs to group[1]:
    // three touching 2s give two slides.
    plan.slides.reserve(routes.size());
    for (std::size_t i = 0; i < routes.size(); ++i)
        plan.slides.push_back({group[i + 1], std::move(routes[i])});
    // The undo point holds the board before the tap.
    record_->SaveGameState();
    // Starts at 1 to leave the tapped cell its old number, which the next line still reads.
    // Tapping one of three 2s empties two cells, turns the tapped one into 3 and adds 3 to the
    // score.
    for (std::size_t i = 1; i < group.size(); ++i) board_.at(group[i]) = 0;
    plan.merged = Get11Rules::MergedNumber(board_.at(cell));
    board_.at(cell) = plan.merged;
    record_->SetScore(Get11Rules::ScoreAfter(record_->Score(), plan.merged));
    // Drawn before Settle draws the new bricks; swapping them would give other results from the
    // same random sequence.
    plan.coin = BaseGameController<>::DrawsCoin(settings_.coinProbability);
    Settle(plan);
    Commit();
    return plan;
}

std::optional<Get11Plan> Get11Model::Clear(BoosterType type, Coords target) {
    if (record_->IsGameOver() || !board_.InBounds(target)) return std::nullopt;
    std::vector<Coords> cells = BoardClears::ForBooster(type, board_, target, neighbours_);
    // Leaving before SaveGameState keeps a booster without effect from adding an undo point.
    if (cells.empty()) return std::nullopt;
    lastChanceTaken_ = false;
    Get11Plan plan;
    plan.before = board_;
    record_->SaveGameState();
    BoardClears::Clear(board_, cells);
    plan.cleared = std::move(cells);
    plan.blast = type == BoosterType::Explosion;
    plan.blastCentre = target;
    Settle(plan);
    Commit();
    return plan;
}

std::optional<Get11Plan> Get11Model::Undo() {
    // The order of the tests matters: UndoGameState changes the record, so a lost game must be
    // turned away first. Resume then loads the restored field into the board.
    if (record_->IsGameOver() || !record_->UndoGameState()) return std::nullopt;
    return Resume();
}

std::optional<Get11Plan> Get11Model::LastChance(const brickyard::LastChance& lastChance) {
    if (!record_->IsGameOver() || lastChanceTaken_) return std::nullopt;
    std::vector<Coords> cells = BoardClears::ForLastChance(lastChance, board_, neighbours_);
    // The record is still marked lost at this point, so a last chance that clears nothing leaves
    // the loss as it was.
    if (cells.empty()) return std::nullopt;
    Get11Plan plan;
    plan.before = board_;
    // Back to playing, without the undo points of the lost game.
    record_->SetIsGameOver(false);
    record_->ClearSave();
    BoardClears::Clear(board_, cells);
    plan.cleared = std::move(cells);
    plan.blast = lastChance.LastChanceType == LastChanceType::Explosion;
    // Whole-number halves: (2, 2) on a 5 by 5 board, and the upper of the two middle cells on an
    // even side.
    plan.blastCentre = {board_.Width() / 2, board_.Height() / 2};
    Settle(plan);
    Commit();
    // Tap, Clear, Resume and Deal reset this, so a loss after further play can be answered again.
    lastChanceTaken_ = true;
    return plan;
}

void Get11Model::MarkLost() {
    record_->SetIsGameOver(true);
}

// ---- rules ----

bool Get11Model::HasPartner(Coords cell) const {
    const std::int32_t number = board_.at(cell);
    // Without this test two neighbouring holes would count as a pair of 0s.
    if (number < 1) return false;
    const std::int32_t x = cell.x, y = cell.y;
    return (y + 1 < board_.Height() && board_.at(x, y + 1) == number) ||
           (y > 0 && board_.at(x, y - 1) == number) || (x > 0 && board_.at(x - 1, y) == number) ||
           (x + 1 < board_.Width() && board_.at(x + 1, y) == number);
}

bool Get11Model::HasMerge() const {
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            if (HasPartner({x, y})) return true;
        }
    }
    return false;
}

std::int32_t Get11Model::DrawNumber(std::int32_t highest) {
    // Range leaves out its upper end, so the + 1 lets NewNumberMax itself be drawn.
    return Random::Range(1, Get11Rules::NewNumberMax(highest) + 1);
}

void Get11Model::Settle(Get11Plan& plan) {
    plan.falls = Get11Rules::Falls(board_);
    // The order of the list matters. In a column 2, 0, 3, 4 from the bottom, the 3 moves to row 1
    // first, then the 4 takes row 2, which the 3 has just left; reversed, the 4 would overwrite
    // the 3.
    for (const Get11Rules::Fall& fall : plan.falls) {
        board_.at(fall.to) = board_.at(fall.from);
        board_.at(fall.from) = 0;
    }
    // Every new number reads the highest number as the board holds it then, the new
    // bricks before it included.
    std::int32_t highest = Get11Rules::Highest(board_);
    for (const Coords cell : Get11Rules::EmptyCells(board_)) {
        const std::int32_t number = DrawNumber(highest);
        board_.at(cell) = number;
        highest = std::max(highest, number);
        plan.drops.push_back({cell, number});
    }
    plan.board = board_;
    plan.gameOver = !HasMerge();
}

void Get11Model::Commit() {
    record_->SetField(Flattened(board_));
}

// ---- GameModel ----

std::vector<GameMove> Get11Model::LegalMoves() const {
    std::vector<GameMove> moves;
    if (record_->IsGameOver()) return moves;
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            // Each cell of a group is a move of its own, since the tapped cell decides where the
            // merged brick stands.
            if (HasPartner({x, y})) moves.push_back({GameMove::kNoCell, {x, y}});
        }
    }
    return moves;
}

std::optional<TurnOutcome> Get11Model::Outcome(const std::optional<Get11Plan>& plan) {
    if (!plan) return std::nullopt;
    if (plan->gameOver) MarkLost();
    // Only a tap fills merged and coin; boosters and Undo report 0 for both.
    return TurnOutcome{plan->merged, plan->coin ? 1 : 0, plan->gameOver};
}

std::optional<TurnOutcome> Get11Model::Play(const GameMove& move) {
    return Outcome(Tap(move.cell));
}

std::vector<GameMove> Get11Model::BoosterTargets(BoosterType type) const {
    std::vector<GameMove> targets;
    const auto& offered = settings_.boosters;
    if (record_->IsGameOver() || std::find(offered.begin(), offered.end(), type) == offered.end())
        return targets;
    if (type == BoosterType::Undo) {
        // Undo aims at no cell, so a single blank move stands for it.
        if (record_->UndoCount() > 0) targets.push_back({});
        return targets;
    }
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            // Asks the same question as Clear, so a cell listed here is one that Clear will act
            // on.
            if (!BoardClears::ForBooster(type, board_, {x, y}, neighbours_).empty())
                targets.push_back({GameMove::kNoCell, {x, y}});
        }
    }
    return targets;
}

std::optional<TurnOutcome> Get11Model::UseBooster(BoosterType type, const GameMove& target) {
    const auto& offered = settings_.boosters;
    // Clear and Undo do not look at the preset's offer themselves, so it is checked here.
    if (std::find(offered.begin(), offered.end(), type) == offered.end()) return std::nullopt;
    return Outcome(type == BoosterType::Undo ? Undo() : Clear(type, target.cell));
}

std::optional<TurnOutcome> Get11Model::TakeLastChance() {
    const std::optional<Get11Plan> plan = LastChance(settings_.lastChance);
    if (!plan) return std::nullopt;
    // A last chance answers one loss: a board it leaves lost stays lost.
    if (plan->gameOver) MarkLost();
    return TurnOutcome{0, 0, plan->gameOver};
}

std::vector<Json> Get11Model::DriverCommands(const GameMove& move) const {
    return {Json{{"cmd", "tapCell"}, {"x", move.cell.x}, {"y", move.cell.y}}};
}

}  // namespace brickyard
