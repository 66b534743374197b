/*
 * Plays the 1010 rules on a board and a row of figure slots, and copies both into a record that
 * can be stored and resumed. StartGame fills them from the record or deals a new game. Place and
 * Boost follow one path: check the move, snapshot the record, change the board and slots, then let
 * Settle deal, save and test for a loss. Undo runs the other way, restoring the record and
 * rebuilding the board from it. The GameModel methods at the end wrap these and reduce their plans
 * to outcomes.
 */
#include "games/block1010/Block1010Model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "framework/BaseGameController.h"
#include "framework/Saturating.h"
#include "games/block1010/Block1010Layout.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

constexpr std::int32_t kTurns = 4;

// Rounds degrees to the nearest quarter turn and wraps it into 0..3. The second addition handles
// negative angles, whose remainder is negative in C++: -90 gives -1, then 3; 450 gives 5, then 1.
std::int32_t QuarterTurns(float rotation) {
    const auto turns = static_cast<std::int32_t>(std::lround(rotation / 90.0f));
    return ((turns % kTurns) + kTurns) % kTurns;
}

// A negative value would wrap to a huge index, so callers check the range first or use a checked
// `at`.
std::size_t Index(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

Block1010Model::Settings Block1010Model::Settings::From(const ModelSettings& settings) {
    // As the game's template reads them: values that make no playable board give way to
    // the built-in layout.
    Block1010Layout layout;
    try {
        FromJson(settings.values, layout);
    } catch (const JsonReadError&) {
        // The read may have filled some fields before it threw, so the whole layout is reset
        // instead of mixing read and built-in values.
        layout = {};
    }
    if (!layout.Unplayable().empty()) layout = {};
    // The number of colours is not taken from the layout; it keeps the default of Settings.
    Settings rules;
    rules.size = {layout.columns, layout.rows};
    rules.slots = static_cast<std::int32_t>(layout.slots.size());
    rules.coinProbability = layout.coinProbability;
    rules.lastChance = settings.preset.lastChance;
    return rules;
}

// Only sizes the board and slots; StartGame must run before they hold a game. The neighbour
// function captures `this`, so it sees the current board at each call, but a copied or moved model
// would carry one still bound to the old object.
Block1010Model::Block1010Model(std::shared_ptr<GameState1010> record, Settings settings)
    : record_(std::move(record)),
      settings_(settings),
      board_(settings.size),
      figures_(Index(settings.slots)),
      neighbours_([this](Coords cell) { return BoardClears::SquareNeighbours(board_, cell); }) {}

// The reference points into a static table, so it stays valid after the figure that asked for it
// is cleared. A shape outside the table, including the -1 of a used slot, makes `at` throw;
// callers therefore test Waiting first.
const std::vector<Coords>& Block1010Model::ShapeCells(std::int32_t shape, float rotation) {
    // Every turn of every shape, worked out once: the hot path of a turn only looks up.
    using Turns = std::array<std::vector<Coords>, kTurns>;
    static const std::array<Turns, Figures1010::kCount> table = [] {
        std::array<Turns, Figures1010::kCount> cells;
        for (std::int32_t s = 0; s < Figures1010::kCount; ++s) {
            for (std::int32_t q = 0; q < kTurns; ++q)
                cells[Index(s)][Index(q)] = FigureFits::Cells(Figures1010::Figures()[Index(s)], q);
        }
        return cells;
    }();
    return table.at(Index(shape))[Index(QuarterTurns(rotation))];
}

// ---- starting and resuming ----

Block1010Model::Start Block1010Model::StartGame() {
    Start start;
    // A failed Resume may have put its reason into `start`, which is returned along with the new
    // game.
    if (Resume(start)) return start;
    NewGame();
    return start;
}

std::unique_ptr<Block1010Model> Block1010Model::FromStoredText(const std::string& text,
                                                               Settings settings) {
    auto record = std::make_shared<GameState1010>();
    std::string why;
    // A failed parse can leave the record half filled, so it is replaced, not reused.
    if (!TryFromJsonText(text, *record, why)) record = std::make_shared<GameState1010>();
    record->SetRange({settings.colors});
    // Damage is handled in two degrees: values out of range in the record itself cost the game,
    // and only what KeepBestOf carries over survives; trouble confined to the history costs the
    // history, and the current game goes on.
    if (!record->OutOfRange().empty()) {
        auto fresh = std::make_shared<GameState1010>();
        fresh->SetRange({settings.colors});
        fresh->KeepBestOf(*record);
        record = std::move(fresh);
    } else if (!record->HistoryOutOfRange().empty()) {
        record->ClearSave();
    }
    auto model = std::make_unique<Block1010Model>(std::move(record), settings);
    // Started here so that the caller gets a model ready for moves; the details in the returned
    // Start are dropped.
    model->StartGame();
    return model;
}

bool Block1010Model::Resume(Start& start) {
    const GameState1010& record = *record_;
    const std::vector<std::int32_t> field = record.GetField();
    // A finished game or an empty field is an ordinary reason to start anew, so no text is set in
    // `unresumable`. The checks down to the figure lists all come before the first write to the
    // board or slots.
    if (record.IsGameOver() || field.empty()) return false;
    const Coords size = settings_.size;
    if (field.size() != Index(size.x) * Index(size.y)) {
        start.unresumable = "its board has " + std::to_string(field.size()) + " cells";
        return false;
    }
    const std::vector<std::int32_t> shapes = record.GetFigures();
    const std::vector<float> turns = record.GetFigureRotations();
    const std::vector<std::int32_t> colors = record.GetFigureIndexes();
    const std::size_t slots = Index(settings_.slots);
    // A shape outside the table would have no bricks to build: a record damaged in that
    // way, or with lists that do not match the slots, starts a new game.
    const bool shapesKnown = std::all_of(shapes.begin(), shapes.end(), [](std::int32_t s) {
        // -1 is allowed because it marks a used slot.
        return s >= -1 && s < Figures1010::kCount;
    });
    if (shapes.size() != slots || colors.size() != slots || turns.size() != slots || !shapesKnown) {
        start.unresumable =
            "its figures do not match the " + std::to_string(settings_.slots) + " slots";
        return false;
    }
    for (std::int32_t x = 0; x < size.x; ++x) {
        for (std::int32_t y = 0; y < size.y; ++y) {
            // The field is stored column by column, as Save writes it: with 10 rows, cell (3, 4)
            // is entry 3 * 10 + 4 = 34. Both loops must change together.
            const std::int32_t v = field[Index(x * size.y + y)];
            // Positive values and the special value for colour 0 are bricks; anything else is read
            // as an empty cell.
            board_.at(x, y) = v >= 1 || v == kStoredColorZero ? v : 0;
        }
    }
    for (std::size_t i = 0; i < slots; ++i) {
        const bool waiting = shapes[i] >= 0;
        // A used slot shows no bricks, so it has no colour.
        figures_[i] = {shapes[i], turns[i], waiting ? colors[i] : 0};
    }
    start.resumed = true;
    // A turn cut short between its last placement and the new deal left every slot used;
    // the deal is owed, as at the end of that turn. Resumed either way, a board with no
    // room for what waits is lost now rather than left to refuse every drop.
    if (AllUsed()) {
        start.dealt = true;
        Deal(nullptr);
        Save();
    }
    // Must follow the deal above, since with every slot used nothing would fit and the game would
    // count as lost.
    if (!AnythingFits()) {
        record_->SetIsGameOver(true);
        start.gameOver = true;
    }
    return true;
}

void Block1010Model::NewGame() {
    record_->SetScore(0);
    record_->SetIsGameOver(false);
    board_.Fill(0);
    // The figures are dealt before the starting bricks are drawn. Swapping the two would give a
    // different game from the same sequence of random numbers.
    Deal(nullptr);
    SpawnStartingBricks();
    Save();
}

void Block1010Model::Deal(std::vector<Figure>* dealt) {
    // Per slot: the shape, its quarter turn, its colour, drawn in that order.
    for (Figure& figure : figures_) {
        figure.shape = Random::Range(0, Figures1010::kCount);
        // Held in degrees: a draw of 3 becomes 270, which QuarterTurns brings back to 3.
        figure.rotation = static_cast<float>(Random::Range(0, kTurns) * 90);
        figure.color = Random::Range(0, settings_.colors);
    }
    // Callers that need to show the new set pass a list; the others pass null.
    if (dealt) *dealt = figures_;
}

void Block1010Model::SpawnStartingBricks() {
    std::vector<Coords> cells;
    cells.reserve(Index(board_.Width()) * Index(board_.Height()));
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) cells.push_back({x, y});
    }
    // Draws without replacement: a chosen cell leaves the list, so no two bricks share a cell. The
    // loop ends early if the board has fewer cells than starting bricks.
    for (std::int32_t n = 0; n < kStartingBricks && !cells.empty(); ++n) {
        const auto i = Index(Random::Range(0, static_cast<std::int32_t>(cells.size())));
        board_.at(cells[i]) = StoredOf(Random::Range(0, settings_.colors));
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// ---- moves ----

std::optional<std::int32_t> Block1010Model::WaitingSlot(std::int32_t slot) const {
    // The range tests come first and short-circuit, so the slot is never used as an index unless
    // it is valid.
    if (slot < 0 || slot >= settings_.slots || !figures_[Index(slot)].Waiting())
        return std::nullopt;
    return slot;
}

// Puts a waiting figure on the board and plays the turn to its end. `cell` is where the first cell
// of the shape goes, not the figure's origin. A refused move returns before anything has changed.
std::optional<Block1010Model::TurnPlan> Block1010Model::Place(std::int32_t slot, Coords cell) {
    if (IsGameOver() || !WaitingSlot(slot)) return std::nullopt;
    Figure& figure = figures_[Index(slot)];
    const std::vector<Coords>& shape = ShapeCells(figure.shape, figure.rotation);
    // With a first shape cell of (1, 0) and a target of (4, 4), the origin is (3, 4).
    const Coords origin = cell - shape.front();
    if (!FigureFits::FitsAt(board_, origin, shape)) return std::nullopt;

    // The record still holds the state before this move, because Save has not run yet; taken
    // later, the snapshot would no longer be the state to undo to.
    record_->SaveGameState();
    TurnPlan plan;
    plan.slot = slot;
    plan.color = figure.color;
    plan.cells.reserve(shape.size());
    for (const Coords c : shape) {
        board_.at(origin + c) = StoredOf(figure.color);
        plan.cells.push_back(origin + c);
    }
    plan.coin = BaseGameController<>::DrawsCoin(settings_.coinProbability);
    // The slot is emptied after its colour has gone into the plan and onto the board. The rotation
    // stays, though no bricks use it.
    figure = {-1, figure.rotation, 0};
    plan.cleared = FullLines();
    BoardClears::Clear(board_, plan.cleared);
    // One point per brick placed and per cell cleared: four bricks that complete a row of ten give
    // 4 + 10 = 14. A row and a column cleared together on a 10 x 10 board count 19 cells, as their
    // crossing is listed once.
    plan.points = static_cast<std::int32_t>(plan.cells.size() + plan.cleared.size());
    record_->SetScore(Saturating::Add(record_->Score(), plan.points));
    // Comes after the clearing, so the freed cells count when looking for room.
    plan.gameOver = Settle(plan.dealt);
    return plan;
}

bool Block1010Model::Settle(std::vector<Figure>& dealt) {
    // The deal comes before the fit test; otherwise using the last figure would always look like a
    // loss. `dealt` stays untouched while a figure still waits.
    if (AllUsed()) Deal(&dealt);
    Save();
    if (AnythingFits()) return false;
    record_->SetIsGameOver(true);
    return true;
}

std::vector<Coords> Block1010Model::FullLines() const {
    const std::int32_t width = board_.Width();
    const std::int32_t height = board_.Height();
    // Each line counts as full until one empty cell rules out both its column and its row. Judging
    // all lines before any is cleared lets a crossing row and column clear in the same turn.
    std::vector<std::uint8_t> fullColumn(Index(width), 1);
    std::vector<std::uint8_t> fullRow(Index(height), 1);
    for (std::int32_t x = 0; x < width; ++x) {
        for (std::int32_t y = 0; y < height; ++y) {
            if (board_.at(x, y) != 0) continue;
            fullColumn[Index(x)] = 0;
            fullRow[Index(y)] = 0;
        }
    }
    std::vector<Coords> cells;
    for (std::int32_t x = 0; x < width; ++x) {
        if (!fullColumn[Index(x)]) continue;
        for (std::int32_t y = 0; y < height; ++y) cells.push_back({x, y});
    }
    // A cell where a full row crosses a full column is listed once, with its column.
    for (std::int32_t y = 0; y < height; ++y) {
        if (!fullRow[Index(y)]) continue;
        for (std::int32_t x = 0; x < width; ++x) {
            if (!fullColumn[Index(x)]) cells.push_back({x, y});
        }
    }
    return cells;
}

// False also when no figure waits, so an owed deal has to be made before asking.
bool Block1010Model::AnythingFits() const {
    return std::any_of(figures_.begin(), figures_.end(), [this](const Figure& figure) {
        return figure.Waiting() &&
               FigureFits::FitsAnywhere(board_, ShapeCells(figure.shape, figure.rotation));
    });
}

bool Block1010Model::AllUsed() const {
    return std::none_of(figures_.begin(), figures_.end(),
                        [](const Figure& figure) { return figure.Waiting(); });
}

// Copies the board and slots into the record. The score and the game-over flag are not included;
// they are set on the record directly where they change.
void Block1010Model::Save() {
    std::vector<std::int32_t> field;
    field.reserve(Index(board_.Width()) * Index(board_.Height()));
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) field.push_back(board_.at(x, y));
    }
    std::vector<std::int32_t> shapes;
    std::vector<std::int32_t> colors;
    std::vector<float> turns;
    for (const Figure& figure : figures_) {
        shapes.push_back(figure.shape);
        colors.push_back(figure.color);
        turns.push_back(figure.rotation);
    }
    record_->SetField(field);
    record_->SetFigures(shapes, colors, turns);
}

void Block1010Model::Put(const Board& board, const std::vector<Figure>& figures) {
    // Checked before either assignment, so a mismatch leaves the model as it was. No deal or loss
    // test follows a Put.
    if (board.Size() != board_.Size() || figures.size() != figures_.size())
        throw std::invalid_argument("Block1010Model::Put: the board or the slots do not match");
    board_ = board;
    figures_ = figures;
    Save();
}

// ---- boosters and the last chance ----

std::optional<Block1010Model::Start> Block1010Model::Undo() {
    if (record_->FieldSaves().empty()) return std::nullopt;
    record_->UndoGameState();
    // The board and slots are rebuilt from the restored record, with the same checks as a loaded
    // game.
    return StartGame();
}

std::optional<Block1010Model::BoosterPlan> Block1010Model::Boost(BoosterType type,
                                                                 const GameMove& target) {
    BoosterPlan plan;
    plan.type = type;
    // Undo has a method of its own and must not take a new snapshot here.
    if (type == BoosterType::Undo) return std::nullopt;
    if (type == BoosterType::RemoveFigure) {
        if (!WaitingSlot(target.piece)) return std::nullopt;
        plan.slot = target.piece;
    } else {
        plan.cleared = BoardClears::ForBooster(type, board_, target.cell, neighbours_);
        // A booster that would clear nothing is refused, and no snapshot has been taken for it
        // yet.
        if (plan.cleared.empty()) return std::nullopt;
        plan.cell = target.cell;
    }
    record_->SaveGameState();
    // The slot is set only for RemoveFigure; for the other boosters this line does nothing and the
    // clearing below does the work.
    if (plan.slot >= 0) figures_[Index(plan.slot)] = {-1, figures_[Index(plan.slot)].rotation, 0};
    BoardClears::Clear(board_, plan.cleared);
    // Removing the last waiting figure brings a new set, just as placing it would. Boosters leave
    // the score alone.
    plan.gameOver = Settle(plan.dealt);
    return plan;
}

Block1010Model::LastChancePlan Block1010Model::LastChanceOn(const LastChance& lastChance) {
    LastChancePlan plan;
    plan.cleared = BoardClears::ForLastChance(lastChance, board_, neighbours_);
    BoardClears::Clear(board_, plan.cleared);
    // The loss is lifted first, and set again below if the clearing made no room for a waiting
    // figure.
    record_->SetIsGameOver(false);
    record_->ClearSave();
    Save();
    // A last chance answers one loss: no new set is dealt here, and a board it leaves
    // with no room is lost again at once.
    plan.gameOver = !AnythingFits();
    if (plan.gameOver) record_->SetIsGameOver(true);
    return plan;
}

// ---- GameModel ----

std::vector<GameMove> Block1010Model::LegalMoves() const {
    std::vector<GameMove> moves;
    if (IsGameOver()) return moves;
    for (std::int32_t slot = 0; slot < settings_.slots; ++slot) {
        const Figure& figure = figures_[Index(slot)];
        if (!figure.Waiting()) continue;
        const std::vector<Coords>& shape = ShapeCells(figure.shape, figure.rotation);
        for (const Coords origin : FigureFits::Places(board_, shape)) {
            GameMove move;
            move.piece = slot;
            // The cell of the first brick rather than the origin, because Place subtracts the same
            // offset again. A listed move can thus be handed to Play unchanged.
            move.cell = origin + shape.front();
            moves.push_back(move);
        }
    }
    return moves;
}

std::optional<TurnOutcome> Block1010Model::Play(const GameMove& move) {
    const std::optional<TurnPlan> plan = Place(move.piece, move.cell);
    if (!plan) return std::nullopt;
    return TurnOutcome{plan->points, plan->coin ? 1 : 0, plan->gameOver};
}

std::vector<GameMove> Block1010Model::BoosterTargets(BoosterType type) const {
    std::vector<GameMove> targets;
    if (type == BoosterType::Undo) {
        // Undo needs no target, so a single default move stands for "available" and an empty list
        // for "nothing to undo".
        if (!record_->FieldSaves().empty()) targets.emplace_back();
        return targets;
    }
    if (type == BoosterType::RemoveFigure) {
        for (std::int32_t slot = 0; slot < settings_.slots; ++slot) {
            if (!figures_[Index(slot)].Waiting()) continue;
            GameMove target;
            target.piece = slot;
            targets.push_back(target);
        }
        return targets;
    }
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            // Asks the same question as Boost, so a cell is offered only if Boost would find
            // something to clear there.
            if (BoardClears::ForBooster(type, board_, {x, y}, neighbours_).empty()) continue;
            GameMove target;
            target.cell = {x, y};
            targets.push_back(target);
        }
    }
    return targets;
}

std::optional<TurnOutcome> Block1010Model::UseBooster(BoosterType type, const GameMove& target) {
    if (type == BoosterType::Undo) {
        const std::optional<Start> undone = Undo();
        if (!undone) return std::nullopt;
        // Neither undo nor the other boosters report points or coins.
        return TurnOutcome{0, 0, undone->gameOver};
    }
    const std::optional<BoosterPlan> plan = Boost(type, target);
    if (!plan) return std::nullopt;
    return TurnOutcome{0, 0, plan->gameOver};
}

std::optional<TurnOutcome> Block1010Model::TakeLastChance() {
    if (!IsGameOver()) return std::nullopt;
    const LastChance& lastChance = settings_.lastChance;
    // Tested before LastChanceOn, which lifts the loss and saves even if nothing was cleared.
    if (BoardClears::ForLastChance(lastChance, board_, neighbours_).empty()) return std::nullopt;
    const LastChancePlan plan = LastChanceOn(lastChance);
    return TurnOutcome{0, 0, plan.gameOver};
}

std::string Block1010Model::SlotPath(std::int32_t slot) {
    // The slot number is the last part of the path: slot 2 ends in "Figures/2".
    return "Canvas/Game/Block1010/Board/Figures/" + std::to_string(slot);
}

std::vector<Json> Block1010Model::DriverCommands(const GameMove& move) const {
    // Passes on the move's cell as it is, which means the target of the figure's first brick, as
    // in Place.
    return {Json{{"cmd", "dragToCell"},
                 {"object", SlotPath(move.piece)},
                 {"x", move.cell.x},
                 {"y", move.cell.y}}};
}

}  // namespace brickyard
