/*
 * Plays the 2048-bricks game on a board of numbers and describes each turn in a plan that can be
 * shown afterwards. A landing puts the falling brick on the board, merges and settles until no
 * group is left, then brings in the next brick or loses the game. Boosters and the last chance
 * clear cells and join the same chain of merges. The position lives in the members and reaches the
 * record through WriteRecord, while the score and the over flag are set on the record directly.
 * StartGame has to come first, since moves are refused without a falling brick.
 */
#include "games/bricks2048/Bricks2048Model.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

#include "framework/BaseGameController.h"
#include "framework/BoardClears.h"
#include "framework/Saturating.h"
#include "games/bricks2048/Bricks2048Rules.h"
#include "games/bricks2048/Bricks2048Scene.h"

namespace brickyard {

namespace {

using Rules = Bricks2048Rules;
using Plan = Bricks2048Plan;

// Goes column by column, so cell (x, y) gets index x * height + y, the order ReadPosition reads
// back. On a board 7 high, (2, 3) is entry 17.
std::vector<std::int32_t> Flattened(const Bricks2048Model::Board& board) {
    std::vector<std::int32_t> cells;
    cells.reserve(static_cast<std::size_t>(board.Width()) *
                  static_cast<std::size_t>(board.Height()));
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) cells.push_back(board.at(x, y));
    }
    return cells;
}

// The longest way any brick of the group walks: the group arrives after that many steps.
std::size_t Steps(const Plan::Group& group) {
    std::size_t steps = 0;
    for (const Plan::Path& path : group.paths) steps = std::max(steps, path.cells.size());
    return steps;
}

// The returned function holds the board by reference: it must not outlive the board, and it sees
// later changes to it.
BoardClears::Neighbours SquareNeighbours(const Bricks2048Model::Board& board) {
    return [&board](Coords c) { return BoardClears::SquareNeighbours(board, c); };
}

}  // namespace

Bricks2048Model::Settings Bricks2048Model::Settings::From(const ModelSettings& settings) {
    const Bricks2048Layout layout = Bricks2048Scene::LayoutFrom(settings.values);
    Settings rules;
    rules.size = {layout.columns, layout.rows};
    rules.coinProbability = layout.coinProbability;
    rules.lastChance = settings.preset.lastChance;
    return rules;
}

// Members are initialised in the order the class declares them, so settings_ has to be declared
// before board_ and fallingCell_, which are built from it. A null record is replaced by a new one,
// which lets the other methods use record_ unchecked.
Bricks2048Model::Bricks2048Model(Settings settings, std::shared_ptr<GameState2048Bricks> record)
    : settings_(settings),
      record_(record ? std::move(record) : std::make_shared<GameState2048Bricks>()),
      board_(settings_.size),
      fallingCell_(SpawnCell()) {}

Coords Bricks2048Model::SpawnCell() const {
    return Rules::SpawnCell(settings_.size);
}

std::int32_t Bricks2048Model::Score() const {
    return record_->Score();
}

std::int32_t Bricks2048Model::TopScore() const {
    return record_->TopScore();
}

bool Bricks2048Model::IsGameOver() const {
    return record_->IsGameOver();
}

// ---- starting ----

Bricks2048Model::Started Bricks2048Model::StartGame() {
    // Resumes an unfinished stored game that passes the check and deals a new one otherwise. The
    // result tells which: unresumable holds the problem found, dealt marks a new game, and hanging
    // and settle are filled only when resumed bricks still had to fall.
    Started started;
    fallingCell_ = SpawnCell();
    record_->SetCurrentBrickCoords(fallingCell_);
    record_->ClearSave();
    bool resumable = false;
    started.unresumable = ResumeProblem(resumable);
    if (resumable && !started.unresumable) {
        Resume();
        // A game stored while bricks still hung (by a build that stored mid-turn) settles
        // before the brick falls on.
        Board settled = board_;
        // Settle moves the bricks of the board it is given, so it is tried on a copy; hanging
        // needs the board as it was before the fall.
        if (!Rules::Settle(settled).empty()) {
            started.hanging = board_;
            Plan plan = NewPlan();
            // Nothing is cleared here. The call is made for the falls and for the merges they set
            // off.
            ClearAndSettle(plan, {}, Plan::Clear::None);
            WriteRecord();
            plan.board = board_;
            started.settle = std::move(plan);
        }
        return started;
    }
    Deal();
    started.dealt = true;
    return started;
}

// There are two answers: resumable says whether there is an unfinished game at all, and the
// returned text what is wrong with it. An empty return alone does not mean that the game can be
// resumed.
std::optional<std::string> Bricks2048Model::ResumeProblem(bool& resumable) const {
    resumable = false;
    if (record_->IsGameOver()) return std::nullopt;
    const std::vector<std::int32_t> stored = record_->GetField();
    if (stored.empty()) return std::nullopt;
    resumable = true;
    return Rules::StoredGameProblem(stored, settings_.size, record_->CurrentBrick(),
                                    record_->NextBrick());
}

void Bricks2048Model::Resume() {
    ReadPosition();
    // Written back at once: the history emptied by the start, the brick back at the spawn.
    WriteRecord();
}

void Bricks2048Model::ReadPosition() {
    const std::vector<std::int32_t> stored = record_->GetField();
    board_ = Board(settings_.size);
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            const std::size_t i = static_cast<std::size_t>(x * board_.Height() + y);
            // A list shorter than the board leaves the remaining cells as the new board made them.
            if (i < stored.size()) board_.at(x, y) = stored[i];
        }
    }
    falling_ = record_->CurrentBrick();
    next_ = record_->NextBrick();
}

void Bricks2048Model::Deal() {
    record_->SetScore(0);
    // A finished game is dealt over as well, and moves are refused until this flag is cleared.
    record_->SetIsGameOver(false);
    board_ = Board(settings_.size);
    fallingCell_ = SpawnCell();
    falling_ = Rules::GetRandomNumber();
    const std::vector<std::int32_t> row = Rules::OpeningRow(settings_.size.x);
    for (std::int32_t x = 0; x < board_.Width() && x < static_cast<std::int32_t>(row.size()); ++x) {
        board_.at(x, 0) = row[static_cast<std::size_t>(x)];
    }
    next_ = Rules::GetRandomNumber();
    WriteRecord();
}

// ---- the fall ----

bool Bricks2048Model::FallStep() {
    // False means that the brick cannot go lower, or that there is none to move. Nothing lands
    // here; that takes a call to Land.
    if (!falling_ || IsGameOver()) return false;
    const Coords below{fallingCell_.x, fallingCell_.y - 1};
    if (!Rules::CanEnter(board_, below)) return false;
    fallingCell_ = below;
    WriteRecord();
    return true;
}

// A sideways move is not stored by itself. The new column reaches the record with the next
// WriteRecord, such as the one in FallStep.
bool Bricks2048Model::SteerBy(std::int32_t delta) {
    const Coords to{fallingCell_.x + delta, fallingCell_.y};
    if (!falling_ || IsGameOver() || !Rules::CanEnter(board_, to)) return false;
    fallingCell_ = to;
    return true;
}

bool Bricks2048Model::SteerTo(std::int32_t column) {
    if (!falling_ || IsGameOver()) return false;
    const std::optional<std::int32_t> to = Rules::TapTarget(board_, fallingCell_, column);
    // Only an exact match moves the brick. A column that TapTarget does not give back leaves the
    // brick where it is.
    if (!to || *to != column) return false;
    fallingCell_.x = column;
    return true;
}

// ---- the turn ----

std::optional<Plan> Bricks2048Model::Land(std::int32_t column) {
    if (!falling_ || IsGameOver()) return std::nullopt;
    // Checked before anything changes, so a refused landing adds no undo point.
    if (column != fallingCell_.x && !SteerTo(column)) return std::nullopt;
    Plan plan = NewPlan();
    // The undo point is the game as it stood before this landing.
    record_->SaveGameState();
    // The brick stops above the first cell it cannot enter: from row 6, over bricks in rows 0 and
    // 1, it comes to rest in row 2.
    Coords to = fallingCell_;
    while (Rules::CanEnter(board_, {to.x, to.y - 1})) --to.y;
    plan.landing = Plan::Landing{fallingCell_, to, *falling_};
    board_.at(to) = *falling_;
    // EndTurn leaves falling_ alone when the game is lost, so it has to be emptied here for a lost
    // game to have no falling brick.
    falling_.reset();
    Chain(plan, {to});
    EndTurn(plan);
    plan.board = board_;
    return plan;
}

// The cells are the places where the board has just changed, and groups are looked for from them.
// Each round of the loop is one pass of the plan: merge, settle, then look again from the merged
// and fallen cells. It ends when a round finds no group.
void Bricks2048Model::Chain(Plan& plan, std::vector<Coords> cells) {
    const Rules::EdgeNeighbours neighbours{settings_.size};
    while (true) {
        std::vector<Rules::Group> groups = Rules::TakeGroups(board_, cells, neighbours);
        if (groups.empty()) return;
        Plan::Pass pass;
        pass.groups.reserve(groups.size());
        cells.clear();
        for (Rules::Group& group : groups) {
            Plan::Group merge;
            merge.target = group.target;
            // The target still holds its old number here and gets the new one only further down. A
            // 4 that lands on a 4 makes a group of two cells and the number 8.
            merge.number = Rules::MergedNumber(board_.at(group.target), group.area.size());
            merge.paths.reserve(group.paths.size());
            // The area starts with the target, which has no way to walk, so path i belongs to the
            // brick of area[i + 1].
            for (std::size_t i = 0; i < group.paths.size(); ++i)
                merge.paths.push_back({group.area[i + 1], std::move(group.paths[i])});
            // The merged cells are looked at again because the new number may match a neighbour:
            // two 4s that become 8 beside another 8 form a group in the next pass. The list may
            // thus name a cell twice, or one that is now empty.
            cells.insert(cells.end(), group.area.begin(), group.area.end());
            pass.groups.push_back(std::move(merge));
        }
        // The groups finish in the order they arrive, the shortest way first; each one
        // scores and draws its coin then.
        std::vector<std::size_t> order(pass.groups.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // A group with ways of 1 and 3 steps counts as 3. Groups of equal length keep the order
        // they were found in, and only the indexes are sorted, so pass.groups stays as it is.
        std::stable_sort(order.begin(), order.end(), [&pass](std::size_t a, std::size_t b) {
            return Steps(pass.groups[a]) < Steps(pass.groups[b]);
        });
        for (const std::size_t i : order) {
            Plan::Group& merge = pass.groups[i];
            board_.at(merge.target) = merge.number;
            AddPoints(plan, merge.number);
            merge.coin = BaseGameController<>::DrawsCoin(settings_.coinProbability);
            if (merge.coin) plan.coins = Saturating::Add(plan.coins, 1);
        }
        // Bricks fall only after the groups of the pass have their new numbers, so a merged brick
        // falls with the number it has become.
        for (const Rules::Drop& drop : Rules::Settle(board_)) {
            pass.falls.push_back({drop.from, drop.to});
            cells.push_back(drop.to);
        }
        plan.passes.push_back(std::move(pass));
    }
}

void Bricks2048Model::ClearAndSettle(Plan& plan, std::vector<Coords> cells, Plan::Clear clear) {
    BoardClears::Clear(board_, cells);
    // Clearing nothing is marked None whatever kind was asked for. The list has to be tested here,
    // before it is moved into the plan.
    plan.clear = cells.empty() ? Plan::Clear::None : clear;
    plan.cleared = std::move(cells);
    std::vector<Coords> fallen;
    for (const Rules::Drop& drop : Rules::Settle(board_)) {
        plan.falls.push_back({drop.from, drop.to});
        fallen.push_back(drop.to);
    }
    // Only the fallen bricks can have met new neighbours, so the chain starts from them and not
    // from the cleared cells.
    Chain(plan, std::move(fallen));
}

// The game is lost when a settled brick occupies the spawn cell. next_ is kept in that case, so a
// last chance that frees the cell brings in the number already announced.
void Bricks2048Model::EndTurn(Plan& plan) {
    fallingCell_ = SpawnCell();
    if (board_.at(fallingCell_) != 0) {
        plan.gameOver = true;
        record_->SetIsGameOver(true);
    } else {
        falling_ = next_;
        next_ = Rules::GetRandomNumber();
        plan.newBrick = true;
    }
    plan.fallingCell = fallingCell_;
    plan.fallingNumber = FallingNumber();
    plan.nextNumber = next_;
    WriteRecord();
}

// A merge scores the number it makes, so two 4s bring 8 points. Both sums stop at the limit
// instead of wrapping round.
void Bricks2048Model::AddPoints(Plan& plan, std::int32_t number) {
    // One assignment per merge, so that the best score and its listeners follow each.
    record_->SetScore(Saturating::Add(record_->Score(), number));
    plan.points = Saturating::Add(plan.points, number);
}

void Bricks2048Model::WriteRecord() {
    record_->SetField(Flattened(board_));
    record_->SetCurrentBrickCoords(fallingCell_);
    // Between a landing and the next brick (and once lost) there is no falling brick: the
    // stored number stays the one that resumes.
    if (falling_) record_->SetCurrentBrick(*falling_);
    record_->SetNextBrick(next_);
}

// The board is left out: the caller sets it once its own changes are done.
Plan Bricks2048Model::NewPlan() const {
    Plan plan;
    plan.fallingCell = fallingCell_;
    plan.fallingNumber = FallingNumber();
    plan.nextNumber = next_;
    return plan;
}

// ---- boosters and last chance ----

std::optional<Plan> Bricks2048Model::Boost(BoosterType type, Coords target) {
    if (type == BoosterType::Undo) {
        if (record_->FieldSaves().empty()) return std::nullopt;
        // The landing that lost the game may be stepped back too: the position before it
        // was in play.
        const bool wasOver = IsGameOver();
        // With the flag left set, StartGame would take the record for a finished game and deal a
        // new one in place of the restored position.
        record_->SetIsGameOver(false);
        if (!record_->UndoGameState()) {
            record_->SetIsGameOver(wasOver);
            return std::nullopt;
        }
        // Undo steps back one landing only: the start empties the history again.
        Started started = StartGame();
        // If the restored bricks had to settle, that plan is carried on so that its falls and
        // merges are not lost.
        Plan plan = started.settle ? std::move(*started.settle) : NewPlan();
        plan.restored = true;
        plan.newBrick = HasFallingBrick();
        plan.fallingCell = fallingCell_;
        plan.fallingNumber = FallingNumber();
        plan.nextNumber = next_;
        plan.board = board_;
        return plan;
    }
    if (IsGameOver()) return std::nullopt;
    std::vector<Coords> cells =
        BoardClears::ForBooster(type, board_, target, SquareNeighbours(board_));
    if (cells.empty()) return std::nullopt;
    Plan plan = NewPlan();
    plan.blastAt = target;
    // Taken only when there is something to clear, so a tap without effect adds no undo point. It
    // has to come before the merges, which change the record's score as they happen.
    record_->SaveGameState();
    ClearAndSettle(plan, std::move(cells),
                   type == BoosterType::Explosion ? Plan::Clear::Blast : Plan::Clear::AtOnce);
    // EndTurn is not called, because a booster does not end the turn: the brick in the air stays
    // where it is and falls on.
    WriteRecord();
    plan.board = board_;
    return plan;
}

std::vector<Coords> Bricks2048Model::LastChanceCells(const brickyard::LastChance& offer) const {
    if (offer.LastChanceType != LastChanceType::LinesHorizontal)
        return BoardClears::ForLastChance(offer, board_, SquareNeighbours(board_));
    // The top rows, which hold the spawn cell.
    const std::int32_t count = BoardClears::LinesCount(offer, board_.Height());
    std::vector<Coords> cells;
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = board_.Height() - count; y < board_.Height(); ++y) {
            if (board_.at(x, y) != 0) cells.push_back({x, y});
        }
    }
    return cells;
}

std::optional<Plan> Bricks2048Model::LastChance(const brickyard::LastChance& offer) {
    if (!IsGameOver()) return std::nullopt;
    Plan plan = NewPlan();
    const bool blast = offer.LastChanceType == LastChanceType::Explosion;
    // A blast goes off at the centre even when nothing is there to clear.
    plan.blastAt = {board_.Width() / 2, board_.Height() / 2};
    ClearAndSettle(plan, LastChanceCells(offer), blast ? Plan::Clear::Blast : Plan::Clear::AtOnce);
    if (blast) plan.clear = Plan::Clear::Blast;
    // The flag is cleared before EndTurn, which sets it again if the spawn cell is still taken.
    // The undo points go too, so undo cannot step back past a last chance.
    record_->SetIsGameOver(false);
    record_->ClearSave();
    EndTurn(plan);
    plan.board = board_;
    return plan;
}

// ---- GameModel ----

std::vector<GameMove> Bricks2048Model::LegalMoves() const {
    std::vector<GameMove> moves;
    if (!falling_ || IsGameOver()) return moves;
    // The moves are the columns the brick can reach sideways at its present height, its own
    // included. A blocked column ends the range even if there is room beyond it: from column 2,
    // with column 4 blocked and the left side open, these are columns 0 to 3.
    std::int32_t left = fallingCell_.x;
    while (Rules::CanEnter(board_, {left - 1, fallingCell_.y})) --left;
    std::int32_t right = fallingCell_.x;
    while (Rules::CanEnter(board_, {right + 1, fallingCell_.y})) ++right;
    for (std::int32_t x = left; x <= right; ++x) {
        GameMove move;
        move.cell = {x, fallingCell_.y};
        moves.push_back(move);
    }
    return moves;
}

std::optional<TurnOutcome> Bricks2048Model::Play(const GameMove& move) {
    // Only the column of the move counts; its row is ignored.
    const std::optional<Plan> plan = Land(move.cell.x);
    if (!plan) return std::nullopt;
    return TurnOutcome{plan->points, plan->coins, plan->gameOver};
}

std::vector<GameMove> Bricks2048Model::BoosterTargets(BoosterType type) const {
    std::vector<GameMove> targets;
    if (type == BoosterType::Undo) {
        // Undo needs no cell, so a single default move stands for it.
        if (!record_->FieldSaves().empty()) targets.emplace_back();
        return targets;
    }
    if (IsGameOver() || type == BoosterType::RemoveFigure) return targets;
    // Only bricks take a booster's tap, and each one gives every clearing booster
    // something to clear.
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            if (board_.at(x, y) == 0) continue;
            GameMove target;
            target.cell = {x, y};
            targets.push_back(target);
        }
    }
    return targets;
}

std::optional<TurnOutcome> Bricks2048Model::UseBooster(BoosterType type, const GameMove& target) {
    const std::optional<Plan> plan = Boost(type, target.cell);
    if (!plan) return std::nullopt;
    return TurnOutcome{plan->points, plan->coins, plan->gameOver};
}

std::optional<TurnOutcome> Bricks2048Model::TakeLastChance() {
    // Unlike LastChance, this refuses when there is nothing to clear. As the game is known to be
    // over, LastChance returns a plan, which is why it is read without a check.
    if (!IsGameOver() || LastChanceCells(settings_.lastChance).empty()) return std::nullopt;
    const std::optional<Plan> plan = LastChance(settings_.lastChance);
    return TurnOutcome{plan->points, plan->coins, plan->gameOver};
}

std::string Bricks2048Model::ToStoredText() const {
    return record_->ToStoredText();
}

std::vector<Json> Bricks2048Model::DriverCommands(const GameMove& move) const {
    std::vector<Json> commands;
    // From column 2 to column 4 this gives "right" twice, then "down" and "settle". With no steps
    // to take, the key chosen below goes unused.
    const std::int32_t steps = move.cell.x - fallingCell_.x;
    const char* key = steps < 0 ? "left" : "right";
    for (std::int32_t i = 0; i < std::abs(steps); ++i)
        commands.push_back({{"cmd", "key"}, {"key", key}});
    commands.push_back({{"cmd", "key"}, {"key", "down"}});
    // The turn plays out before the next move is taken.
    commands.push_back({{"cmd", "settle"}});
    return commands;
}

// Returns a record whatever the text holds. Text that cannot be read gives a new record, a
// position out of range gives a new one that keeps the best of the old, and a fault in the undo
// points alone drops just those and keeps the game.
std::shared_ptr<GameState2048Bricks> Bricks2048Model::ReadRecord(const std::string& text,
                                                                 Coords size) {
    auto record = std::make_shared<GameState2048Bricks>();
    std::string why;
    if (!text.empty() && !TryFromJsonText(text, *record, why))
        record = std::make_shared<GameState2048Bricks>();
    // The checks below measure against this range, so it has to be set first.
    record->SetRange({size});
    if (!record->OutOfRange().empty()) {
        auto fresh = std::make_shared<GameState2048Bricks>();
        fresh->SetRange({size});
        fresh->KeepBestOf(*record);
        return fresh;
    }
    if (!record->HistoryOutOfRange().empty()) record->ClearSave();
    return record;
}

}  // namespace brickyard
