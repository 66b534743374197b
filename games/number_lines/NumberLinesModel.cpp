/*
 * Holds one number-lines game as plain values and carries each move, booster, undo and last chance
 * through to the stored record. NumberLinesTurn plans a turn on the current board, and Apply then
 * takes over the plan's board and previews, stores them and adds the merge scores. Begin has to
 * run first, since the constructor leaves the board empty and the previews undealt. Undo points
 * are saved before a turn is applied, while the record still holds the position to go back to. The
 * GameModel methods at the end wrap the same operations and mark a board filled by a turn as lost
 * at once.
 */
#include "games/number_lines/NumberLinesModel.h"

#include <algorithm>
#include <array>
#include <utility>

#include "framework/Saturating.h"
#include "framework/WaveAlgorithm.h"
#include "games/number_lines/NumberLinesTemplates.h"
#include "platform/Random.h"

namespace brickyard {

namespace {

// Deal places 1 << 1 to 1 << 5, so one each of 2, 4, 8, 16 and 32. NumberLinesRange relies on 32
// as the highest opening number, so the two have to change together.
constexpr std::int32_t kStartingBricks = 5;

// Stores column by column: cell (x, y) lands at x * height + y, so on a 9 by 9 board (2, 3) is
// entry 21. Resume reads with the same formula, and another order here would scramble stored
// boards.
std::vector<std::int32_t> Flattened(const Grid<std::int32_t>& board) {
    std::vector<std::int32_t> stored;
    stored.reserve(static_cast<std::size_t>(board.Width()) *
                   static_cast<std::size_t>(board.Height()));
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) stored.push_back(board.at(x, y));
    }
    return stored;
}

bool IsEmptyCell(std::int32_t number) {
    return number == 0;
}

}  // namespace

// Any id other than "NumberLinesHex" gives the square game. The values pass through the same
// layout checks as the screen's templates, so unusable ones give the built-in layout here too.
NumberLinesModel::Settings NumberLinesModel::Settings::From(const std::string& gameId,
                                                            const ModelSettings& settings) {
    const auto shape = gameId == "NumberLinesHex" ? NumberLinesTemplates::Shape::Hexagonal
                                                  : NumberLinesTemplates::Shape::Square;
    const NumberLinesLayout layout = NumberLinesTemplates::LayoutFrom(shape, settings.values);
    Settings result;
    result.size = {layout.columns, layout.rows};
    result.hexagonal = shape == NumberLinesTemplates::Shape::Hexagonal;
    result.bricksToMerge = layout.bricksToMerge;
    result.nextBricksCount = layout.nextBricksCount;
    result.coinProbability = layout.coinProbability;
    result.lastChance = settings.preset.lastChance;
    // Entries without a booster are skipped. BoosterTargets and UseBooster accept only the types
    // gathered here.
    for (const BoosterConfig& config : settings.preset.BoosterConfigs()) {
        if (config.booster) result.boosters.push_back(config.booster->Type);
    }
    return result;
}

// The rules are built from settings_, not from the parameter, which has been moved from by then;
// this works because settings_ is declared before rules_. A merge count below 2 is raised to 2 for
// settings that did not come through From. Without a record the model plays on a fresh one of its
// own.
NumberLinesModel::NumberLinesModel(Settings settings, std::shared_ptr<GameState> record)
    : settings_(std::move(settings)),
      rules_{std::max(settings_.bricksToMerge, 2), settings_.nextBricksCount,
             settings_.coinProbability, NumberLinesNeighbours(settings_.size, settings_.hexagonal)},
      record_(record ? std::move(record) : std::make_shared<GameState>()),
      board_(settings_.size) {}

// ---- starting ----

NumberLinesModel::Start NumberLinesModel::Begin() {
    Start start;
    if (Resume(start)) {
        // Undo can lead back to the empty board that Cleared saved before its refill. No brick can
        // move there, so the previews drop again.
        if (IsEmpty()) {
            start.refill = Refill();
        } else if (IsFull()) {
            // A turn that filled the board may have been cut short before its end was shown.
            record_->SetIsGameOver(true);
        }
        return start;
    }
    // The score and the lost mark are reset in the record, while Deal changes only the members;
    // StoreBoard is what writes the new position.
    record_->SetScore(0);
    record_->SetIsGameOver(false);
    Deal();
    StoreBoard();
    start.dealt = true;
    return start;
}

// Returns false before touching the board or the previews, so Begin can deal afresh. A lost record
// is refused without filling in `unresumable`.
bool NumberLinesModel::Resume(Start& start) {
    if (record_->IsGameOver()) return false;
    const std::vector<std::int32_t> stored = record_->GetField();
    const auto cells =
        static_cast<std::size_t>(settings_.size.x) * static_cast<std::size_t>(settings_.size.y);
    if (stored.size() != cells) {
        // A fresh record holds no board; any other is what the player had.
        if (!stored.empty()) {
            start.unresumable = "its board has " + std::to_string(stored.size()) + " cells, not " +
                                std::to_string(cells);
        }
        return false;
    }
    // A negative stored number becomes an empty cell, since the rest of the model treats
    // everything but 0 as a brick.
    board_ = Board(settings_.size);
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            board_.at(x, y) =
                std::max(stored[static_cast<std::size_t>(x * board_.Height() + y)], 0);
        }
    }
    TakePreviews(record_->GetNextBricks());
    return true;
}

// Each drawn cell leaves the list, so no two opening bricks share one. A board with fewer than
// five cells just gets fewer bricks: 2 by 2 holds 2, 4, 8 and 16. The previews are drawn after the
// cells, and swapping the two would change what a given random sequence deals.
void NumberLinesModel::Deal() {
    board_ = Board(settings_.size);
    std::vector<Coords> cells;
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) cells.push_back({x, y});
    }
    for (std::int32_t p = 1; p <= kStartingBricks && !cells.empty(); ++p) {
        const auto i =
            static_cast<std::size_t>(Random::Range(0, static_cast<std::int32_t>(cells.size())));
        board_.at(cells[i]) = 1 << p;
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
    }
    TakePreviews({});
}

// The list always ends up nextBricksCount long, with a negative count taken as 0. With a count of
// 3, stored {4, 0} keeps the 4 and deals two new numbers, while entries past the third are
// ignored.
void NumberLinesModel::TakePreviews(const std::vector<std::int32_t>& stored) {
    previews_.assign(static_cast<std::size_t>(std::max(settings_.nextBricksCount, 0)), 0);
    for (std::size_t i = 0; i < previews_.size(); ++i) {
        // A stored preview that is no brick number (a damaged record) is dealt afresh.
        previews_[i] =
            i < stored.size() && stored[i] > 0 ? stored[i] : NumberLinesTurn::RandomNumber();
    }
}

// ---- the position ----

bool NumberLinesModel::IsFull() const {
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            if (board_.at(x, y) == 0) return false;
        }
    }
    return true;
}

bool NumberLinesModel::IsEmpty() const {
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            if (board_.at(x, y) != 0) return false;
        }
    }
    return true;
}

std::vector<NumberLinesModel::Move> NumberLinesModel::Moves() const {
    std::vector<Move> moves;
    if (record_->IsGameOver()) return moves;
    // The free cells fall into parts; a brick reaches every cell of each part it touches.
    // Labelling the parts once spares one search per brick.
    constexpr std::int32_t kNoPart = -1;
    Grid<std::int32_t> part(board_.Size(), kNoPart);
    std::vector<std::vector<Coords>> parts;
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            if (board_.at(x, y) != 0 || part.at(x, y) != kNoPart) continue;
            // The search starts at the first free cell without a label and labels all it finds, so
            // the check above skips the rest of that part.
            parts.push_back(WaveAlgorithm::GetArea(board_, {x, y}, rules_.neighbours, IsEmptyCell));
            for (const Coords c : parts.back())
                part.at(c) = static_cast<std::int32_t>(parts.size() - 1);
        }
    }
    moves.reserve(static_cast<std::size_t>(board_.Width() * board_.Height()) * 4);
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            if (board_.at(x, y) == 0) continue;
            // A brick can touch one part through several neighbours. Remembering the parts already
            // listed keeps each target to one move, and six slots suffice because a cell has at
            // most six neighbours.
            std::array<std::int32_t, 6> touched{};
            std::size_t count = 0;
            for (const Coords n : rules_.neighbours({x, y})) {
                const std::int32_t p = part.at(n);
                if (p == kNoPart || std::find(touched.begin(), touched.begin() + count, p) !=
                                        touched.begin() + count)
                    continue;
                touched[count++] = p;
                for (const Coords c : parts[static_cast<std::size_t>(p)])
                    moves.push_back({{x, y}, c});
            }
        }
    }
    return moves;
}

// ---- operations ----

std::optional<NumberLinesModel::Plan> NumberLinesModel::PlayMove(const Move& move) {
    // The bounds are tested first, so that neither cell is read outside the board.
    if (record_->IsGameOver() || !board_.InBounds(move.from) || !board_.InBounds(move.to) ||
        board_.at(move.from) == 0 || board_.at(move.to) != 0) {
        return std::nullopt;
    }
    std::optional<Plan> plan = NumberLinesTurn::Move(board_, previews_, move.from, move.to, rules_);
    if (!plan) return std::nullopt;
    // The undo point is taken only once there is a plan, so a refused move leaves none, and before
    // Apply overwrites the stored position.
    record_->SaveGameState();
    Apply(*plan);
    return plan;
}

// Checks neither the lost mark nor whether the booster is offered; UseBooster does both before it
// calls this. Returning before the save means a booster that clears nothing leaves no undo point.
std::optional<NumberLinesModel::Clear> NumberLinesModel::Boost(BoosterType type, Coords target) {
    std::vector<Coords> cells = BoardClears::ForBooster(type, board_, target, ClearNeighbours());
    if (cells.empty()) return std::nullopt;
    record_->SaveGameState();
    return Cleared(std::move(cells));
}

// Only the record steps back. Begin then reloads the board and previews from it, so the members
// cannot drift from what is stored.
std::optional<NumberLinesModel::Start> NumberLinesModel::Undo() {
    if (!record_->UndoGameState()) return std::nullopt;
    return Begin();
}

// The cells are worked out first, because the clearing changes the board they are chosen from.
// Unlike Boost this saves no undo point and drops those already there.
NumberLinesModel::Clear NumberLinesModel::ApplyLastChance(const brickyard::LastChance& lastChance) {
    Clear clear{BoardClears::ForLastChance(lastChance, board_, ClearNeighbours()), std::nullopt};
    BoardClears::Clear(board_, clear.cells);
    record_->SetIsGameOver(false);
    record_->ClearSave();
    // A last chance may clear every brick; with nothing to move the previews drop.
    if (IsEmpty()) {
        clear.refill = Refill();
    } else {
        // Refill stores through Apply, so only the branch without a refill has to store here.
        StoreBoard();
    }
    return clear;
}

NumberLinesModel::Clear NumberLinesModel::Cleared(std::vector<Coords> cells) {
    Clear clear{std::move(cells), std::nullopt};
    BoardClears::Clear(board_, clear.cells);
    // The emptied board must be stored before the undo point below, or that point would hold the
    // bricks just cleared. A booster that empties the board thus leaves two undo points: the one
    // from Boost with the bricks, and this one without.
    StoreBoard();
    if (IsEmpty()) {
        // An emptied board is refilled as a turn of its own, with an undo point of its own.
        record_->SaveGameState();
        clear.refill = Refill();
    }
    return clear;
}

// Does not check whether the dropped bricks filled the board; that is left to the caller through
// MarkLostIfFull.
NumberLinesModel::Plan NumberLinesModel::Refill() {
    Plan plan = NumberLinesTurn::DropPreviews(board_, previews_, rules_);
    Apply(plan);
    return plan;
}

void NumberLinesModel::Apply(const Plan& plan) {
    board_ = plan.board;
    previews_ = plan.nextBricks;
    StoreBoard();
    // One assignment per merge, so that the best score and its listeners follow each.
    for (const NumberLinesTurn::Merge* merge : plan.AllMerges()) {
        // The sum is made in 64 bits, so it cannot overflow before it is clamped: 2147483000 +
        // 1024 is past the 32-bit limit of 2147483647.
        record_->SetScore(Saturating::Clamp(std::int64_t{record_->Score()} + merge->number));
    }
}

// Only ever sets the mark; starting a new game or taking a last chance is what removes it.
void NumberLinesModel::MarkLostIfFull() {
    if (IsFull()) record_->SetIsGameOver(true);
}

// The board and the previews are written together, as Resume reads both back as one position.
void NumberLinesModel::StoreBoard() {
    record_->SetField(Flattened(board_));
    record_->SetNextBricks(previews_);
}

// Captures a copy of the neighbour rule instead of `this`, so the returned function does not
// depend on the model's lifetime.
BoardClears::Neighbours NumberLinesModel::ClearNeighbours() const {
    return [neighbours = rules_.neighbours](Coords c) { return neighbours(c).ToVector(); };
}

// Merges of 16 and 32 in one plan give 48 points. The lost mark is read from the record now, so
// MarkLostIfFull has to come before this call.
TurnOutcome NumberLinesModel::Outcome(const Plan& plan) const {
    std::int64_t points = 0;
    for (const NumberLinesTurn::Merge* merge : plan.AllMerges()) points += merge->number;
    return {Saturating::Clamp(points), plan.Coins(), record_->IsGameOver()};
}

// ---- GameModel ----

std::vector<GameMove> NumberLinesModel::LegalMoves() const {
    std::vector<GameMove> moves;
    for (const Move& move : Moves()) moves.push_back({move.from, move.to});
    return moves;
}

std::optional<TurnOutcome> NumberLinesModel::Play(const GameMove& move) {
    const std::optional<Plan> plan = PlayMove({move.from, move.cell});
    if (!plan) return std::nullopt;
    // Only a turn that dropped the previews is checked for a full board.
    if (plan->dropsPreviews) MarkLostIfFull();
    return Outcome(*plan);
}

// Tries the booster on each cell without applying it and keeps those where it would clear
// something. Undo aims at no cell, so a single default move stands for it when there is a point to
// go back to.
std::vector<GameMove> NumberLinesModel::BoosterTargets(BoosterType type) const {
    std::vector<GameMove> targets;
    const auto& offered = settings_.boosters;
    if (record_->IsGameOver() || std::find(offered.begin(), offered.end(), type) == offered.end())
        return targets;
    if (type == BoosterType::Undo) {
        if (record_->UndoCount() > 0) targets.push_back({});
        return targets;
    }
    const BoardClears::Neighbours neighbours = ClearNeighbours();
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            if (!BoardClears::ForBooster(type, board_, {x, y}, neighbours).empty())
                targets.push_back({GameMove::kNoCell, {x, y}});
        }
    }
    return targets;
}

std::optional<TurnOutcome> NumberLinesModel::UseBooster(BoosterType type, const GameMove& target) {
    // A lost game takes no booster (the screen offers none over its game-over panel).
    const auto& offered = settings_.boosters;
    if (record_->IsGameOver() || std::find(offered.begin(), offered.end(), type) == offered.end())
        return std::nullopt;
    if (type == BoosterType::Undo) {
        const std::optional<Start> start = Undo();
        if (!start) return std::nullopt;
        // Begin marks a full board it resumes, but not one that its refill has just filled, so
        // that case is caught here.
        MarkLostIfFull();
        return start->refill ? Outcome(*start->refill) : TurnOutcome{0, 0, IsGameOver()};
    }
    const std::optional<Clear> clear = Boost(type, target.cell);
    if (!clear) return std::nullopt;
    if (clear->refill) MarkLostIfFull();
    // Clearing cells scores nothing by itself; points and coins come only from the merges of a
    // refill.
    return clear->refill ? Outcome(*clear->refill) : TurnOutcome{0, 0, IsGameOver()};
}

// Open only to a lost game in which the last chance would clear at least one cell. The test
// matters because ApplyLastChance lifts the lost mark whatever it clears.
std::optional<TurnOutcome> NumberLinesModel::TakeLastChance() {
    if (!record_->IsGameOver() ||
        BoardClears::ForLastChance(settings_.lastChance, board_, ClearNeighbours()).empty()) {
        return std::nullopt;
    }
    const Clear clear = ApplyLastChance(settings_.lastChance);
    if (clear.refill) MarkLostIfFull();
    return clear.refill ? Outcome(*clear.refill) : TurnOutcome{0, 0, IsGameOver()};
}

// The first tap selects the brick and the second sends it to its cell, so their order matters.
std::vector<Json> NumberLinesModel::DriverCommands(const GameMove& move) const {
    // The board takes no taps while a turn plays, so a replay lets each turn end.
    return {Json{{"cmd", "tapCell"}, {"x", move.from.x}, {"y", move.from.y}},
            Json{{"cmd", "tapCell"}, {"x", move.cell.x}, {"y", move.cell.y}},
            Json{{"cmd", "settle"}}};
}

}  // namespace brickyard
