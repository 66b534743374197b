/*
 * Decides the merged game on a board of plain numbers: each drop, booster or last chance is worked
 * out to its end, written to the shared record and returned as a plan to be shown. Begin has to
 * run first, because it loads the board and the waiting group from the record or deals a new game.
 * After that a change checks its move, alters the board, and lets Store write the position and
 * test for a loss. The GameModel calls at the end run the same functions and keep only points,
 * coins and the game-over flag.
 */
#include "games/merged/MergedModel.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <utility>

#include "framework/BaseGameController.h"
#include "framework/BoardClears.h"
#include "games/merged/MergedLayout.h"
#include "platform/Random.h"

namespace brickyard {

namespace {

// Handed to MergedLayout::Read as the name its log messages begin with.
constexpr const char* kValuesSource = "Games/Merged";

// The returned function holds the board by reference, so it must not outlive the board it was made
// for.
BoardClears::Neighbours Edges(const MergedRules::Board& board) {
    return [&board](Coords c) { return BoardClears::SquareNeighbours(board, c); };
}

}  // namespace

MergedModel::Rules MergedModel::Rules::From(const ModelSettings& settings) {
    // Read falls back to the built-in layout for values that cannot be played, so the rules made
    // here have at least two cells each way and a bricksToMerge of 2 or more.
    const MergedLayout layout = MergedLayout::Read(settings.values, kValuesSource);
    Rules rules;
    rules.size = {layout.columns, layout.rows};
    rules.bricksToMerge = layout.bricksToMerge;
    rules.nextBrickMaxCount = layout.nextBrickMaxCount;
    rules.coinProbability = layout.coinProbability;
    rules.lastChance = settings.preset.lastChance;
    return rules;
}

// board_ is sized from the member rules_, so rules_ must stay declared before board_ in the class.
// The record is only kept here; Begin reads it.
MergedModel::MergedModel(Rules rules, std::shared_ptr<GameState> record)
    : rules_(rules), record_(std::move(record)), board_(rules_.size) {}

// ---- starting ----

MergedModel::Start MergedModel::Begin() {
    Start start;
    // An undo calls Begin again on a model in use, so the old board and group have to go before
    // the record is read.
    board_ = Board(rules_.size);
    next_.clear();
    GameState& record = *record_;
    const std::vector<std::int32_t> stored = record.GetField();
    // A finished or empty record is no error: it goes straight to a new game, with `unresumable`
    // left unset.
    if (!record.IsGameOver() && !stored.empty()) {
        const auto cells =
            static_cast<std::size_t>(board_.Width()) * static_cast<std::size_t>(board_.Height());
        if (stored.size() != cells) {
            start.unresumable = "its board has " + std::to_string(stored.size()) + " cells, not " +
                                std::to_string(cells);
        } else {
            for (std::int32_t x = 0; x < board_.Width(); ++x) {
                for (std::int32_t y = 0; y < board_.Height(); ++y) {
                    // The index follows Flat's order, column by column. The two must change
                    // together, or stored games come back with their cells mixed up.
                    const std::int32_t number =
                        stored[static_cast<std::size_t>(x * board_.Height() + y)];
                    if (number > 0) board_.at(x, y) = number;
                }
            }
            const std::vector<std::int32_t> group = record.GetNextBricks();
            if (group.empty()) {
                // The bricks just laid stay for the new game.
                start.unresumable = "it has no waiting group";
            } else {
                // Deal draws nothing for a group that already has numbers; it only fits the
                // group's size to the board.
                next_ = Deal(MergedRules::RestoredNumbers(group, rules_.nextBrickMaxCount,
                                                          start.groupProblems));
                start.resumed = true;
                // A board with no room for its group is lost now rather than left refusing
                // every drop.
                start.lost = !Fits();
                if (start.lost) record.SetIsGameOver(true);
                return start;
            }
        }
    }
    NewGame();
    return start;
}

// Leaves board_ as Begin prepared it. The group is dealt before the position is written, so that
// the record holds the board and its group together.
void MergedModel::NewGame() {
    record_->SetScore(0);
    record_->SetIsGameOver(false);
    next_ = Deal({});
    record_->SetField(Flat(board_));
    record_->SetNextBricks(next_);
}

// With no numbers given, draws a new group; otherwise keeps the given ones. In both cases
// DealtCount, which sees the board, settles how many there are, so the board must be in its final
// state before this is called.
std::vector<std::int32_t> MergedModel::Deal(std::vector<std::int32_t> numbers) const {
    const std::int32_t asked = numbers.empty() ? Random::Range(1, rules_.nextBrickMaxCount + 1)
                                               : static_cast<std::int32_t>(numbers.size());
    const std::int32_t count = MergedRules::DealtCount(board_, asked);
    if (numbers.empty()) numbers = MergedRules::DrawNumbers(count);
    // A negative count would turn into a huge size in the cast, hence the floor of 0.
    numbers.resize(static_cast<std::size_t>(std::max(count, 0)));
    return numbers;
}

// Only the size of the group matters here, not its numbers or its present turn.
bool MergedModel::Fits() const {
    return MergedRules::IsCanPlaceBricks(board_, static_cast<std::int32_t>(next_.size()));
}

// Writes the cells column by column, so cell (x, y) lands at x * height + y. On a board 5 high,
// cell (2, 3) is entry 13.
std::vector<std::int32_t> MergedModel::Flat(const Board& board) {
    std::vector<std::int32_t> cells;
    cells.reserve(static_cast<std::size_t>(board.Width()) *
                  static_cast<std::size_t>(board.Height()));
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) cells.push_back(board.at(x, y));
    }
    return cells;
}

bool MergedModel::Store() {
    record_->SetField(Flat(board_));
    record_->SetNextBricks(next_);
    // The flag is only ever raised here, never lowered, so a caller that revives a lost game has
    // to lower it first.
    if (!Fits()) record_->SetIsGameOver(true);
    return record_->IsGameOver();
}

// ---- a turn ----

Coords MergedModel::PairStep(std::int32_t turn) {
    // Unturned the second brick stands right of the first; each tap turns the pair a
    // quarter clockwise on screen.
    static constexpr Coords kSteps[] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    // In C++ the remainder of a negative number is negative, so 4 is added before the second
    // remainder: turn -1 becomes 3, and turn 5 becomes 1.
    return kSteps[static_cast<std::size_t>(((turn % 4) + 4) % 4)];
}

std::optional<std::vector<Coords>> MergedModel::Cells(const GameMove& move) const {
    // Turns outside 0 to 3 are refused and not wrapped, so a placement has just one way to be
    // written. For the same reason a single brick is taken only with turn 0.
    if (next_.empty() || next_.size() > 2 || move.turn < 0 || move.turn > 3) return std::nullopt;
    if (next_.size() == 1 && move.turn != 0) return std::nullopt;
    std::vector<Coords> cells{move.cell};
    if (next_.size() == 2) cells.push_back(move.cell + PairStep(move.turn));
    for (const Coords c : cells) {
        // The bounds test comes first, because the second brick of a pair at the edge may point
        // off the board.
        if (!board_.InBounds(c) || board_.at(c) != 0) return std::nullopt;
    }
    return cells;
}

std::optional<MergedModel::TurnPlan> MergedModel::Turn(const GameMove& move) {
    if (IsGameOver()) return std::nullopt;
    std::optional<std::vector<Coords>> cells = Cells(move);
    if (!cells) return std::nullopt;
    // Saved after the move is accepted and before anything changes: a refused move leaves no save
    // behind, and an undo returns to the position before the drop.
    record_->SaveGameState();
    TurnPlan plan;
    plan.cells = std::move(*cells);
    for (std::size_t i = 0; i < plan.cells.size(); ++i) board_.at(plan.cells[i]) = next_[i];
    std::vector<std::size_t> order(plan.cells.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts positions in the group, not the numbers, so cells and numbers stay matched; equal
    // bricks keep group order. For a group {3, 2} the order is {1, 0}: the 2 goes first, and if it
    // merges into a 3, the dropped 3 beside it can then count it towards its own merge. The
    // comparison reads next_, so this must come before the new deal.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return next_[a] < next_[b]; });
    // Each dropped brick is examined once the merge before it has arrived, and a raised
    // brick again once its pop is over: in the order they come due. A brick that a merge
    // carried away or a blast took has left its cell empty.
    std::deque<Coords> due;
    for (const std::size_t i : order) due.push_back(plan.cells[i]);
    // The queue runs dry because a cell is put back only after a merge, and a merge of two or more
    // bricks leaves fewer on the board.
    while (!due.empty()) {
        const Coords cell = due.front();
        due.pop_front();
        if (board_.at(cell) != 0 && MergeAt(cell, plan)) due.push_back(cell);
    }
    // Dealt only after the last merge, so that the group's size suits the room the merges made.
    // Store then tests this new group, not the one just dropped.
    next_ = Deal({});
    plan.next = next_;
    plan.gameOver = Store();
    plan.board = board_;
    return plan;
}

// Carries out at most one merge, into `cell`, and adds it to the plan. The result says whether the
// raised brick is still there to be examined again: false means that nothing merged or that the
// brick blew up.
bool MergedModel::MergeAt(Coords cell, TurnPlan& plan) {
    const std::vector<Coords> area = MergedRules::MergeArea(board_, cell, rules_.bricksToMerge);
    if (area.empty()) return false;
    // Routes run through the group, so they are found while it is still whole.
    std::vector<std::vector<Coords>> routes = MergedRules::MergePaths(board_, area);
    Merge merge;
    merge.cell = cell;
    merge.slides.reserve(routes.size());
    // Entry 0 of the area is the merge cell, which keeps its brick. The routes cover the others
    // only, so the brick at area[i] takes routes[i - 1].
    for (std::size_t i = 1; i < area.size(); ++i) {
        merge.slides.push_back({area[i], std::move(routes[i - 1])});
        board_.at(area[i]) = 0;
    }
    // The merge cell still holds the old number here. Three 4s leave one 5 and earn 5 points, and
    // a larger group of 4s earns the same 5.
    merge.number = MergedRules::Raised(board_.at(cell));
    board_.at(cell) = merge.number;
    plan.points += merge.number;
    // One assignment per merge, so that the best score follows each.
    record_->SetScore(record_->Score() + merge.number);
    // A brick above the top blows up with its neighbours and is gone before its pop
    // ends, when the others draw for their coin.
    const bool stays = MergedRules::DrawsCoin(merge.number);
    if (stays) {
        merge.coin = BaseGameController<>::DrawsCoin(rules_.coinProbability);
        plan.coins += merge.coin ? 1 : 0;
    } else {
        // The cells are listed before they are cleared, so the plan can still show what the blast
        // took. Three 7s make an 8: it earns 8 points, draws no coin, and the neighbours it takes
        // add nothing.
        merge.blast = BoardClears::ForBooster(BoosterType::Explosion, board_, cell, Edges(board_));
        BoardClears::Clear(board_, merge.blast);
    }
    plan.merges.push_back(std::move(merge));
    return stays;
}

// ---- boosters and the last chance ----

std::optional<MergedModel::ClearPlan> MergedModel::Boost(BoosterType type, const GameMove& target) {
    // A lost game takes no booster: its board is behind the game-over panel.
    if (IsGameOver()) return std::nullopt;
    ClearPlan plan;
    switch (type) {
        case BoosterType::Undo:
            // The record steps back first, then Begin rebuilds the board and group from it. No
            // save is made for the undo itself.
            if (!record_->UndoGameState()) return std::nullopt;
            plan.started = Begin();
            plan.gameOver = IsGameOver();
            return plan;
        case BoosterType::RemoveFigure:
            if (next_.empty()) return std::nullopt;
            // The board stays as it is, but the new group may be larger than the old one, so Store
            // has to test for room again.
            next_ = Deal({});
            plan.next = next_;
            plan.gameOver = Store();
            return plan;
        case BoosterType::ClearBrick:
        case BoosterType::ClearNumber:
        case BoosterType::Explosion:
        case BoosterType::ClearHorizontalLine:
        case BoosterType::ClearVerticalLine:
            break;
    }
    plan.cleared = BoardClears::ForBooster(type, board_, target.cell, Edges(board_));
    // A booster that would clear nothing is refused before the save, so it leaves the position and
    // its history untouched.
    if (plan.cleared.empty()) return std::nullopt;
    if (type == BoosterType::Explosion) plan.blastAt = target.cell;
    record_->SaveGameState();
    BoardClears::Clear(board_, plan.cleared);
    // The waiting group is kept, and plan.next is left unset.
    plan.gameOver = Store();
    return plan;
}

std::optional<MergedModel::ClearPlan> MergedModel::LastChance(
    const brickyard::LastChance& lastChance) {
    if (!IsGameOver()) return std::nullopt;
    ClearPlan plan;
    plan.cleared = BoardClears::ForLastChance(lastChance, board_, Edges(board_));
    if (plan.cleared.empty()) return std::nullopt;
    if (lastChance.LastChanceType == LastChanceType::Explosion) {
        // The cells to clear are already chosen; this only tells the plan where the blast is
        // centred. On a 5 by 5 board it is (2, 2).
        plan.blastAt = Coords{board_.Width() / 2, board_.Height() / 2};
    }
    BoardClears::Clear(board_, plan.cleared);
    // Lowered before Store, which can only raise it. If the group still finds no room after the
    // clearing, the game is lost again at once and the plan says so.
    record_->SetIsGameOver(false);
    record_->ClearSave();
    plan.gameOver = Store();
    return plan;
}

// ---- GameModel ----

std::vector<GameMove> MergedModel::LegalMoves() const {
    std::vector<GameMove> moves;
    if (IsGameOver()) return moves;
    // A pair is tried in all four turns, a single brick in one. An empty 5 by 5 board gives 80
    // moves for a pair, 20 for each turn, and 25 for a single brick.
    const std::int32_t turns = next_.size() == 2 ? 4 : 1;
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            for (std::int32_t turn = 0; turn < turns; ++turn) {
                GameMove move;
                move.cell = {x, y};
                move.turn = turn;
                if (Cells(move)) moves.push_back(move);
            }
        }
    }
    return moves;
}

std::optional<TurnOutcome> MergedModel::Play(const GameMove& move) {
    // This plays the move for real: board, group and record have changed by the time the outcome
    // is returned.
    std::optional<TurnPlan> plan = Turn(move);
    if (!plan) return std::nullopt;
    return TurnOutcome{plan->points, plan->coins, plan->gameOver};
}

std::vector<GameMove> MergedModel::BoosterTargets(BoosterType type) const {
    std::vector<GameMove> targets;
    if (IsGameOver()) return targets;
    switch (type) {
        case BoosterType::Undo:
            // An undo has no target cell, so one default move stands for "can be used".
            if (record_->UndoCount() > 0) targets.push_back(GameMove{});
            return targets;
        case BoosterType::RemoveFigure:
            if (!next_.empty()) targets.push_back(GameMove{.piece = 0});
            return targets;
        case BoosterType::ClearBrick:
        case BoosterType::ClearNumber:
        case BoosterType::Explosion:
        case BoosterType::ClearHorizontalLine:
        case BoosterType::ClearVerticalLine:
            break;
    }
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            // Asks the same function as Boost, so a cell listed here is one that Boost will accept
            // while the board stays the same.
            if (!BoardClears::ForBooster(type, board_, {x, y}, Edges(board_)).empty()) {
                targets.push_back(GameMove{.cell = {x, y}});
            }
        }
    }
    return targets;
}

std::optional<TurnOutcome> MergedModel::UseBooster(BoosterType type, const GameMove& target) {
    const std::optional<ClearPlan> plan = Boost(type, target);
    if (!plan) return std::nullopt;
    return TurnOutcome{0, 0, plan->gameOver};
}

std::optional<TurnOutcome> MergedModel::TakeLastChance() {
    // The kind of last chance comes from the preset, through the rules, and not from the caller.
    const std::optional<ClearPlan> plan = LastChance(rules_.lastChance);
    if (!plan) return std::nullopt;
    return TurnOutcome{0, 0, plan->gameOver};
}

std::vector<Json> MergedModel::DriverCommands(const GameMove& move) const {
    // A dealt group waits unturned; each tap turns it a quarter, and a tap or a drop while
    // it turns is not taken, so each waits for the turn before it.
    std::vector<Json> commands;
    for (std::int32_t i = 0; i < move.turn; ++i) {
        commands.push_back({{"cmd", "tapObject"}, {"path", kGroupPath}});
        commands.push_back({{"cmd", "settle"}});
    }
    // The cell is the first brick's, the one the group is dragged by; the turns made before place
    // the second. A move with turn 2 gives six commands: tap and settle twice, then drag and
    // settle.
    commands.push_back(
        {{"cmd", "dragToCell"}, {"object", kGroupPath}, {"x", move.cell.x}, {"y", move.cell.y}});
    commands.push_back({{"cmd", "settle"}});
    return commands;
}

}  // namespace brickyard
