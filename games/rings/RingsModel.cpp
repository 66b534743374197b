/*
 * Plays the rings game on plain values, without pictures: board_ holds the cells, next_ the
 * waiting set and record_ the stored game. Begin must run first; it fills the board and set from
 * the record or starts a new game. A drop or booster then follows one path: check the target,
 * change the cells, deal if needed, store, and test whether the set still fits somewhere. The
 * result is returned as a plan that carries the final board and set. Play, UseBooster and
 * TakeLastChance wrap the same steps for the tools and reduce the plan to points, coins and game
 * over.
 */
#include "games/rings/RingsModel.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "framework/BaseGameController.h"
#include "games/rings/boosters/ClearCrossLinesRings.h"
#include "games/rings/boosters/ClearHorizontalLinesRings.h"
#include "games/rings/boosters/ClearRing.h"
#include "games/rings/boosters/ClearVerticalLinesRings.h"
#include "games/rings/boosters/ExplosionRings.h"
#include "platform/Log.h"

namespace brickyard {

namespace {

// The waiting set's holder as the window names it, for replays through the driver.
constexpr const char* kSetPath = "Canvas/Game/Rings/Board/NextRing/NextRing";
// A fixed cell, not one worked out from the size: it is the middle of a 3 by 3 board only. Usable
// demands two columns and two rows so that it exists.
constexpr Coords kCentre{1, 1};

RingCell ToCell(const std::vector<std::int32_t>& slots) {
    RingCell cell = RingsRules::kEmptyCell;
    // A shorter list leaves the remaining slots empty and a longer one is cut, so a list of any
    // length gives a whole cell.
    std::copy_n(slots.begin(), std::min(slots.size(), cell.size()), cell.begin());
    return cell;
}

const RingsRules::DealRandom& DealDraws() {
    // Made once, on the first deal, and shared by every model after that.
    static const RingsRules::DealRandom draws = RingsRules::DealRandom::Engine();
    return draws;
}

// Walks length cells from a start by a fixed step; a step of {0, 0} with length 1 tests a single
// cell. Bounds are left to the caller.
bool AnyRings(const RingValues& board, Coords from, Coords step, std::int32_t length) {
    for (std::int32_t i = 0; i < length; ++i) {
        if (!RingsRules::IsEmpty(board.at(from.x + step.x * i, from.y + step.y * i))) return true;
    }
    return false;
}

}  // namespace

RingsModel::Rules RingsModel::Rules::Of(const RingsLayout& layout, const LastChance& lastChance) {
    return Rules{{layout.columns, layout.rows},
                 layout.coinProbability,
                 layout.startColorsCount,
                 layout.colorsCount,
                 layout.scoresForUpgrade,
                 layout.colorsProbabilities,
                 lastChance};
}

RingsModel::Rules RingsModel::Rules::Of(const ModelSettings& settings) {
    RingsLayout layout;
    try {
        FromJson(settings.values, layout);
    } catch (const std::exception& error) {
        Log::Error(std::string("RingsModel: board values unreadable (") + error.what() +
                   "); using the built-in ones");
        // A read that fails midway may have filled some of the fields, so the whole layout is
        // replaced rather than mixed with the built-in values.
        layout = RingsLayout{};
    }
    if (!layout.Usable()) {
        Log::Error("RingsModel: board or colours unusable; using the built-in ones");
        layout = RingsLayout{};
    }
    return Of(layout, settings.preset.lastChance);
}

std::int32_t RingsModel::Plan::Coins() const {
    // The two draws are separate, so one drop can bring no coin, one or two.
    return (oneColor && oneColor->coin ? 1 : 0) + (linesCoin ? 1 : 0);
}

RingsModel::RingsModel(Rules rules, std::shared_ptr<GameStateRings> record)
    : rules_(std::move(rules)),
      record_(std::move(record)),
      board_(rules_.size, RingsRules::kEmptyCell) {}

std::shared_ptr<GameStateRings> RingsModel::ReadRecord(const std::string& text,
                                                       std::int32_t colorsCount) {
    auto record = std::make_shared<GameStateRings>();
    std::string why;
    if (!text.empty() && !TryFromJsonText(text, *record, why))
        record = std::make_shared<GameStateRings>();
    record->SetRange({colorsCount});
    // A current value out of range costs the whole game, and only what KeepBestOf carries over
    // survives. When just the undo history is out of range, the game stays and the history goes.
    if (!record->OutOfRange().empty()) {
        auto fresh = std::make_shared<GameStateRings>();
        fresh->SetRange({colorsCount});
        fresh->KeepBestOf(*record);
        return fresh;
    }
    if (!record->HistoryOutOfRange().empty()) record->ClearSave();
    return record;
}

// ---- starting ----

std::optional<std::string> RingsModel::Unresumable(bool& keepBoard) const {
    // There are three answers: no value means resume, an empty text means there is simply nothing
    // to resume, and any other text says why the stored game was refused. keepBoard stays false
    // until the cells have passed every check, so Begin never copies unchecked slots.
    keepBoard = false;
    const GameStateRings& record = *record_;
    if (record.IsGameOver()) return "";
    const std::vector<RingState> stored = record.GetRings();
    if (stored.empty()) return "";
    const auto cells =
        static_cast<std::size_t>(rules_.size.x) * static_cast<std::size_t>(rules_.size.y);
    if (stored.size() != cells) return "its board has " + std::to_string(stored.size()) + " cells";
    if (record.Colors() <= 0) return "";
    // Stored text is outside input: every slot is checked before any is shown.
    const bool cellsValid = std::all_of(stored.begin(), stored.end(), [this](const RingState& c) {
        return RingsRules::IsValidStored(c.State, rules_.colorsCount);
    });
    if (!cellsValid) return "its rings are not three slots of known colours each";
    const std::vector<std::int32_t> next = record.GetNextRings();
    // A set of three rings would fit no cell that holds any.
    if (!next.empty() && (!RingsRules::IsValidStored(next, rules_.colorsCount) ||
                          RingsRules::IsFull(ToCell(next)))) {
        return "its waiting set is not one or two rings of known colours";
    }
    // A set without rings could not be seen, let alone dragged: no set was stored, and
    // the new game begins on the stored rings.
    keepBoard = true;
    if (next.empty() || RingsRules::IsEmpty(ToCell(next))) return "";
    return std::nullopt;
}

RingsModel::Start RingsModel::Begin() {
    Start start;
    board_ = RingValues(rules_.size, RingsRules::kEmptyCell);
    next_ = RingsRules::kEmptyCell;
    bool keepBoard = false;
    const std::optional<std::string> why = Unresumable(keepBoard);
    if (keepBoard) {
        const std::vector<RingState> stored = record_->GetRings();
        for (std::int32_t x = 0; x < board_.Width(); ++x) {
            for (std::int32_t y = 0; y < board_.Height(); ++y) {
                // Cells are stored column by column: on a board 3 high, cell [2, 1] is entry 2 * 3
                // + 1 = 7. Store writes with the same formula, and the two must change together.
                board_.at(x, y) =
                    ToCell(stored[static_cast<std::size_t>(x * board_.Height() + y)].State);
            }
        }
    }
    if (why) {
        start.unresumable = *why;
        // By now board_ holds the stored rings if they could be kept, so the new set is dealt for
        // them and not for an empty board.
        NewGame();
        return start;
    }
    next_ = ToCell(record_->GetNextRings());
    // The saved count is capped by the current rules, which may allow fewer colours than when the
    // game was stored.
    SetColors(std::min(record_->Colors(), rules_.colorsCount));
    start.resumed = true;
    // A resumed set with no cell to go to is lost now, not left refusing every drop.
    LoseIfNothingFits();
    return start;
}

void RingsModel::NewGame() {
    record_->SetScore(0);
    record_->SetIsGameOver(false);
    // The order matters: the score is zeroed first because the colour count comes from it, and the
    // count is set before Deal, which draws from the index and weight lists.
    UpdateColors();
    next_ = Deal();
    Store();
    // A resumed board without a set keeps its rings; when they fill every slot, the set
    // just dealt fits nowhere and the game is over at once rather than stuck.
    LoseIfNothingFits();
}

// ---- colours and the deal ----

void RingsModel::UpdateColors() {
    SetColors(RingsRules::ColorsCount(record_->Score(), rules_.startColorsCount, rules_.colorsCount,
                                      rules_.scoresForUpgrade));
}

void RingsModel::SetColors(std::int32_t count) {
    colors_ = count;
    // The deal needs one weight per colour; the authored list is checked when it is read.
    const auto weighted = static_cast<std::size_t>(
        std::clamp(count, 0, static_cast<std::int32_t>(rules_.colorsProbabilities.size())));
    // Indexes and weights run in parallel, colour i having the weight at place i, so both are cut
    // to the same length.
    colorIndexes_.resize(weighted);
    for (std::size_t i = 0; i < weighted; ++i) colorIndexes_[i] = static_cast<std::int32_t>(i);
    weights_.assign(rules_.colorsProbabilities.begin(),
                    rules_.colorsProbabilities.begin() + static_cast<std::ptrdiff_t>(weighted));
}

RingCell RingsModel::Deal() const {
    // Only returns a set; the caller puts it into next_ and stores it.
    return RingsRules::DealSet(board_, colorIndexes_, weights_, DealDraws());
}

// ---- a drop ----

bool RingsModel::Fits(Coords cell) const {
    // The bounds test comes first because the last test reads the cell. An empty set fits nowhere
    // by this rule.
    return board_.InBounds(cell) && !RingsRules::IsEmpty(next_) &&
           RingsRules::CanMerge(board_.at(cell), next_);
}

bool RingsModel::AnythingFits() const {
    return RingsRules::FitsAnywhere(board_, next_);
}

std::optional<RingsModel::ColorClear> RingsModel::ClearOneColor(Coords cell) {
    const std::optional<std::int32_t> color = RingsRules::OneColor(board_.at(cell));
    if (!color) return std::nullopt;
    ColorClear clear{*color, {}, false};
    // With 4, 4, 4 in cell [0, 0] and a single 4 in [2, 1], both cells are listed and every 4
    // leaves the board; the other rings in [2, 1] stay.
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            if (RingsRules::CountOf(board_.at(x, y), *color) > 0) clear.cells.push_back({x, y});
        }
    }
    for (const Coords c : clear.cells) RingsRules::ClearColor(board_.at(c), *color);
    clear.coin = BaseGameController<>::DrawsCoin(rules_.coinProbability);
    return clear;
}

std::optional<RingsModel::Plan> RingsModel::Drop(Coords cell) {
    if (!Fits(cell)) return std::nullopt;
    // Taken after the fit test, so a refused drop leaves no undo point, and before any change, so
    // that undo returns to the board and set as they were before this drop.
    record_->SaveGameState();
    Plan plan;
    plan.cell = cell;
    plan.set = next_;
    board_.at(cell) = RingsRules::Merged(board_.at(cell), next_);
    // The one-colour clearing runs before the lines are looked for, so rings it removes can no
    // longer complete a line. It may draw a coin but adds no points.
    plan.oneColor = ClearOneColor(cell);
    plan.lines = RingsRules::CompletedLines(board_);
    if (!plan.lines.empty()) {
        plan.points = RingsRules::ScoreLines(board_, plan.lines);
        record_->SetScore(record_->Score() + plan.points);
        // Follows the new score, so a threshold passed by this drop already counts for the next
        // set: with the built-in values, going from 18 to 22 passes 20 and brings a fourth colour
        // into the deal.
        UpdateColors();
        plan.linesCoin = BaseGameController<>::DrawsCoin(rules_.coinProbability);
    }
    // The cells are as the clearing leaves them: the next set is dealt on them now.
    next_ = Deal();
    plan.next = next_;
    Store();
    plan.gameOver = LoseIfNothingFits();
    plan.board = board_;
    return plan;
}

bool RingsModel::LoseIfNothingFits() {
    // This only ever raises the game-over flag. NewGame and LastChanceTaken lower it themselves
    // before they call here.
    if (AnythingFits()) return false;
    record_->SetIsGameOver(true);
    return true;
}

void RingsModel::Store() {
    std::vector<RingState> cells(static_cast<std::size_t>(board_.Width()) *
                                 static_cast<std::size_t>(board_.Height()));
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            const RingCell& slots = board_.at(x, y);
            cells[static_cast<std::size_t>(x * board_.Height() + y)].State.assign(slots.begin(),
                                                                                  slots.end());
        }
    }
    // Cells, colour count and set are written together, since Begin needs all three to resume. The
    // score is not among them; it is set where it changes.
    record_->SetRings(cells);
    record_->SetColors(colors_);
    record_->SetNextRings({next_.begin(), next_.end()});
}

void RingsModel::Arrange(const RingValues& board, const RingCell& next) {
    // Sets the position as given: the colour count stays, and no test is made whether the set
    // fits.
    board_ = board;
    next_ = next;
    Store();
}

// ---- boosters and the last chance ----

bool RingsModel::HasTarget(BoosterType type, const GameMove& target) const {
    const Coords cell = target.cell;
    const bool onBoard = board_.InBounds(cell);
    // Each case asks whether the booster would change anything, so one with nothing to act on is
    // refused before it is used. A line needs just one ring anywhere along it.
    switch (type) {
        case BoosterType::Undo:
            return !record_->Saves().empty();
        case BoosterType::ClearBrick:
            return onBoard && AnyRings(board_, cell, {0, 0}, 1);
        case BoosterType::ClearNumber:
            return false;
        case BoosterType::Explosion:
            // The tapped cell plays no part here: only the centre decides, even if its neighbours
            // hold rings.
            return AnyRings(board_, kCentre, {0, 0}, 1);
        case BoosterType::RemoveFigure:
            return target.piece == 0 && !RingsRules::IsEmpty(next_);
        case BoosterType::ClearHorizontalLine:
            return onBoard && AnyRings(board_, {0, cell.y}, {1, 0}, board_.Width());
        case BoosterType::ClearVerticalLine:
            return onBoard && AnyRings(board_, {cell.x, 0}, {0, 1}, board_.Height());
    }
    return false;
}

std::vector<Coords> RingsModel::BoosterCells(BoosterType type, Coords target) {
    switch (type) {
        // The callers have passed HasTarget already, so target is on the board for the cases that
        // read it.
        case BoosterType::ClearBrick:
            return ClearRing::Execute(board_, target);
        case BoosterType::Explosion:
            return ExplosionRings::Execute(board_);
        case BoosterType::ClearHorizontalLine:
            return ClearHorizontalLinesRings::Execute(board_, target.y);
        case BoosterType::ClearVerticalLine:
            return ClearVerticalLinesRings::Execute(board_, target.x);
        case BoosterType::Undo:
        case BoosterType::ClearNumber:
        case BoosterType::RemoveFigure:
            break;
    }
    return {};
}

std::optional<RingsModel::ClearPlan> RingsModel::Booster(BoosterType type, const GameMove& target) {
    if (!HasTarget(type, target)) return std::nullopt;
    ClearPlan plan;
    if (type == BoosterType::Undo) {
        plan.undone = record_->UndoGameState();
        // Undo changes only the record; Begin then rebuilds the board, set and colours from it. If
        // the restored state cannot be resumed, this starts a new game, which plan.start tells.
        plan.start = Begin();
        plan.gameOver = record_->IsGameOver();
    } else {
        if (type == BoosterType::RemoveFigure) {
            // The rings on the board stay; only the waiting set is exchanged. No undo point is
            // taken for this or for the clearing boosters.
            next_ = Deal();
            plan.dealt = true;
        } else {
            plan.cleared = BoosterCells(type, target.cell);
        }
        Store();
        plan.gameOver = LoseIfNothingFits();
    }
    plan.next = next_;
    plan.board = board_;
    return plan;
}

std::optional<RingsModel::ClearPlan> RingsModel::LastChanceTaken(const LastChance& lastChance) {
    constexpr std::int32_t kMiddle = 1;
    ClearPlan plan;
    switch (lastChance.LastChanceType) {
        case LastChanceType::Numbers:
            // Leaves before the record is touched, so the game stays over.
            return std::nullopt;
        case LastChanceType::CrossLines:
            plan.cleared = ClearCrossLinesRings::Execute(board_);
            break;
        case LastChanceType::LinesHorizontal:
            plan.cleared = ClearHorizontalLinesRings::Execute(board_, kMiddle);
            break;
        case LastChanceType::LinesVertical:
            plan.cleared = ClearVerticalLinesRings::Execute(board_, kMiddle);
            break;
        case LastChanceType::Explosion:
            plan.cleared = ExplosionRings::Execute(board_);
            break;
    }
    // The flag is lowered before the test below, which can raise it again if the waiting set still
    // fits nowhere. The set itself is kept, not dealt anew.
    record_->SetIsGameOver(false);
    // The undo points go too, so Undo has no target until the next drop saves one.
    record_->ClearSave();
    Store();
    plan.gameOver = LoseIfNothingFits();
    plan.next = next_;
    plan.board = board_;
    return plan;
}

// ---- the tools' view ----

std::vector<GameMove> RingsModel::LegalMoves() const {
    std::vector<GameMove> moves;
    if (IsGameOver()) return moves;
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            // The waiting set is the single piece of this game, so its index is 0; Play refuses
            // any other.
            if (Fits({x, y})) moves.push_back(GameMove{GameMove::kNoCell, {x, y}, 0, 0});
        }
    }
    return moves;
}

std::optional<TurnOutcome> RingsModel::Play(const GameMove& move) {
    if (IsGameOver() || move.piece != 0) return std::nullopt;
    const std::optional<Plan> plan = Drop(move.cell);
    if (!plan) return std::nullopt;
    return TurnOutcome{plan->points, plan->Coins(), plan->gameOver};
}

std::vector<GameMove> RingsModel::BoosterTargets(BoosterType type) const {
    std::vector<GameMove> targets;
    if (IsGameOver()) return targets;
    switch (type) {
        case BoosterType::Undo:
        case BoosterType::RemoveFigure: {
            // RemoveFigure must name piece 0, or HasTarget would turn it down; Undo needs neither
            // cell nor piece.
            const GameMove target{GameMove::kNoCell, GameMove::kNoCell,
                                  type == BoosterType::RemoveFigure ? 0 : -1, 0};
            if (HasTarget(type, target)) targets.push_back(target);
            break;
        }
        case BoosterType::Explosion:
            // The centre clears whatever cell is tapped.
            if (HasTarget(type, {})) targets.push_back({GameMove::kNoCell, kCentre, -1, 0});
            break;
        case BoosterType::ClearBrick:
        case BoosterType::ClearNumber:
        case BoosterType::ClearHorizontalLine:
        case BoosterType::ClearVerticalLine:
            // Line boosters are offered per cell, not per line: on a board 3 wide, a row with one
            // ring gives three targets that clear the same row. ClearNumber passes through here
            // but never has a target.
            for (std::int32_t x = 0; x < board_.Width(); ++x) {
                for (std::int32_t y = 0; y < board_.Height(); ++y) {
                    const GameMove target{GameMove::kNoCell, {x, y}, -1, 0};
                    if (HasTarget(type, target)) targets.push_back(target);
                }
            }
            break;
    }
    return targets;
}

std::optional<TurnOutcome> RingsModel::UseBooster(BoosterType type, const GameMove& target) {
    if (IsGameOver()) return std::nullopt;
    const std::optional<ClearPlan> plan = Booster(type, target);
    if (!plan) return std::nullopt;
    // Boosters earn neither points nor coins; the score can change only when Undo goes back to an
    // earlier state.
    return TurnOutcome{0, 0, plan->gameOver};
}

std::optional<TurnOutcome> RingsModel::TakeLastChance() {
    // The reverse of the other moves: this one is open only once the game is over.
    if (!IsGameOver()) return std::nullopt;
    const std::optional<ClearPlan> plan = LastChanceTaken(rules_.lastChance);
    if (!plan) return std::nullopt;
    return TurnOutcome{0, 0, plan->gameOver};
}

std::vector<Json> RingsModel::DriverCommands(const GameMove& move) const {
    // The move becomes one drag of the waiting set onto the cell; the piece index is not needed,
    // as there is one set.
    return {
        Json{{"cmd", "dragToCell"}, {"object", kSetPath}, {"x", move.cell.x}, {"y", move.cell.y}}};
}

}  // namespace brickyard
