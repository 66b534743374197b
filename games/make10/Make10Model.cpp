/*
 * Plays Make-10 on plain values and describes each turn as a plan. A move changes the board or
 * figures, Chain merges lines until none makes the target number, Deal refills the slots when all
 * are used, and Finish writes the result into the shared record and closes the plan. Start
 * rebuilds the position from that record or deals a new game, and undo goes back through it. The
 * GameModel operations wrap the same plans, refuse moves that do not suit the lost mark, and set
 * that mark through Outcome.
 */
#include "games/make10/Make10Model.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "framework/BoardClears.h"
#include "framework/FigureFits.h"
#include "framework/Saturating.h"
#include "framework/WaveAlgorithm.h"
#include "games/make10/FiguresMake10.h"
#include "games/make10/Make10Layout.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace brickyard {

namespace {

constexpr const char* kValuesName = "Games/Make10";
constexpr const char* kFiguresPath = "Canvas/Game/Make10/Board/Figures/";

// Exact comparison works because these multiples of 90 have exact float values. 360 and negative
// turns are refused, although they would look the same on screen.
bool IsQuarterTurn(float degrees) {
    return degrees == 0.0f || degrees == 90.0f || degrees == 180.0f || degrees == 270.0f;
}

std::vector<Coords> SquareNeighbours(const Make10Model::Board& board, Coords cell) {
    return BoardClears::SquareNeighbours(board, cell);
}

// Column by column: cell (x, y) lands at x * height + y, so (1, 2) on a 6 by 6 board is entry 8.
// LoadFromRecord reads in the same order; changing one without the other would scramble stored
// games.
std::vector<std::int32_t> Flattened(const Make10Model::Board& board) {
    std::vector<std::int32_t> stored;
    stored.reserve(static_cast<std::size_t>(board.Width()) *
                   static_cast<std::size_t>(board.Height()));
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) stored.push_back(board.at(x, y));
    }
    return stored;
}

}  // namespace

// ---- settings ----

Make10Model::Settings Make10Model::Settings::From(const ModelSettings& settings) {
    Make10Layout layout;
    try {
        FromJson(settings.values, layout);
    } catch (const std::exception& e) {
        Log::Error(std::string(kValuesName) + ": " + e.what() + "; using the built-in layout");
        // Reading may have filled some fields before it threw, so the whole layout is reset rather
        // than left half authored.
        layout = Make10Layout{};
    }
    if (const std::string why = layout.Unplayable(); !why.empty()) {
        Log::Error(std::string(kValuesName) + ": " + why + "; using the built-in layout");
        layout = Make10Layout{};
    }
    // Runs last, on whichever layout was kept. Bad bounds cost only the bounds; the authored board
    // and slots stay.
    layout.KeepBoundsPlayable(kValuesName);

    Settings result;
    result.size = {layout.columns, layout.rows};
    result.slots = static_cast<std::int32_t>(layout.slots.size());
    result.bounds = {layout.minValue, layout.maxValue, layout.maxNumber};
    result.lastChance = settings.preset.lastChance;
    for (const BoosterConfig& config : settings.preset.BoosterConfigs()) {
        if (config.booster) result.boosters.push_back(config.booster->Type);
    }
    return result;
}

// ---- making ----

Make10Model::Make10Model(Settings settings, std::shared_ptr<GameStateMake10> record)
    : settings_(std::move(settings)), record_(std::move(record)), board_(settings_.size) {
    // The board above is sized from settings_, not from the parameter that was just moved from,
    // which relies on settings_ being declared before board_.
    if (!record_) record_ = std::make_shared<GameStateMake10>();
}

std::unique_ptr<Make10Model> Make10Model::FromStored(const ModelSettings& settings,
                                                     const std::string& storedRecord) {
    Settings rules = Settings::From(settings);
    const GameStateMake10::Range range{rules.bounds};
    auto record = std::make_shared<GameStateMake10>();
    std::string why;
    if (!storedRecord.empty() && !TryFromJsonText(storedRecord, *record, why)) {
        Log::Error("Make10: the stored record cannot be read (" + why + "); a new game");
        record = std::make_shared<GameStateMake10>();
    }
    // Set only now, because a failed read swaps in another record, and the two range checks below
    // need the limits on the one that is kept.
    record->SetRange(range);
    // A bad current position costs the whole game except what KeepBestOf carries over. If only the
    // undo points are bad, the game goes on without them.
    if (!record->OutOfRange().empty()) {
        auto fresh = std::make_shared<GameStateMake10>();
        fresh->SetRange(range);
        fresh->KeepBestOf(*record);
        record = std::move(fresh);
    } else if (!record->HistoryOutOfRange().empty()) {
        record->ClearSave();
    }
    auto model = std::make_unique<Make10Model>(std::move(rules), std::move(record));
    // Start reports a loss in its plan without marking the record, so the mark is set here.
    if (model->Start().gameOver) model->MarkLost();
    return model;
}

Make10Plan Make10Model::Start(std::string* problem) {
    Make10Plan plan;
    plan.kind = Make10Plan::Kind::Start;
    bool silent = false;
    const std::string why = ResumeProblem(silent);
    // The caller hears only of a stored game that was refused for damage; a lost or absent one
    // also leads to a new game, but without a message.
    if (problem) *problem = silent ? std::string() : why;
    if (!why.empty()) {
        NewGame(plan);
        return plan;
    }
    LoadFromRecord();
    plan.resumed = true;
    plan.resumedBoard = board_;
    plan.resumedFigures = figures_;
    // A record stored mid-turn by an older version may hold a line at ten, every slot
    // used or a board where nothing fits: the turn it cut short is finished now.
    Chain(plan, {});
    // Has to follow the merges: random draws are made in game order, a merge's draw before those
    // of the deal.
    if (AllUsed()) Deal(plan);
    Finish(plan, true);
    return plan;
}

std::string Make10Model::ResumeProblem(bool& silent) const {
    const GameStateMake10& record = *record_;
    // Silent holds for the first two reasons, which are normal ends or beginnings, and is switched
    // off before the checks that point to a damaged record.
    silent = true;
    if (record.IsGameOver()) return "it is lost";
    const std::vector<std::int32_t> field = record.GetField();
    if (field.empty()) return "it holds no board";
    silent = false;
    const auto cells =
        static_cast<std::size_t>(settings_.size.x) * static_cast<std::size_t>(settings_.size.y);
    if (field.size() != cells) return "its board has " + std::to_string(field.size()) + " cells";

    const std::vector<std::int32_t> shapes = record.GetFigures();
    const std::vector<float> turns = record.GetFigureRotations();
    const std::vector<FigureState> states = record.GetFiguresIndexes();
    const auto slots = static_cast<std::size_t>(settings_.slots);
    if (shapes.size() != slots || states.size() != slots) {
        return "its figures do not match the " + std::to_string(slots) + " slots";
    }
    // Turns and shapes are read per slot, and an odd turn would put two bricks on one
    // cell: a record damaged in either way starts a new game.
    if (turns.size() < slots) return "it lacks the turns of its figures";
    for (std::size_t i = 0; i < slots; ++i) {
        if (shapes[i] < -1 || shapes[i] >= FiguresMake10::kCount) {
            return "slot " + std::to_string(i) + " holds shape " + std::to_string(shapes[i]);
        }
        // A used slot may hold any turn, as no cells are worked out for it.
        if (shapes[i] >= 0 && !IsQuarterTurn(turns[i])) {
            return "slot " + std::to_string(i) + " is turned by " + std::to_string(turns[i]) +
                   " degrees";
        }
        for (const std::int32_t n : states[i].State) {
            if (n < 1 || n > settings_.bounds.maxNumber)
                return "slot " + std::to_string(i) + " holds the number " + std::to_string(n);
        }
    }
    return {};
}

// Needs a record that ResumeProblem has accepted: the field is read without a size check, and the
// turns must be at least as many as the shapes.
void Make10Model::LoadFromRecord() {
    const std::vector<std::int32_t> field = record_->GetField();
    std::size_t index = 0;
    for (std::int32_t x = 0; x < board_.Width(); ++x) {
        for (std::int32_t y = 0; y < board_.Height(); ++y) {
            const std::int32_t v = field[index++];
            // Anything below 1 becomes 0, the one value the rest of the model takes for an empty
            // cell.
            board_.at(x, y) = v >= 1 ? v : 0;
        }
    }
    const std::vector<std::int32_t> shapes = record_->GetFigures();
    const std::vector<float> turns = record_->GetFigureRotations();
    const std::vector<FigureState> states = record_->GetFiguresIndexes();
    figures_.assign(shapes.size(), {});
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        Make10Figure& figure = figures_[i];
        figure.shape = shapes[i];
        figure.rotation = turns[i];
        // A used slot keeps its stored turn but gets no numbers or cells, so Finish writes it back
        // as it was read, apart from any numbers.
        if (figure.Used()) continue;
        // A figure stored with fewer numbers than bricks gets the rest drawn.
        figure.numbers = Make10Rules::DrawNumbers(
            FiguresMake10::Figures().at(static_cast<std::size_t>(figure.shape)), settings_.bounds,
            states[i].State);
        figure.cells = ShapeCells(figure.shape, figure.rotation);
    }
    extraRotations_.assign(turns.begin() + static_cast<std::ptrdiff_t>(shapes.size()), turns.end());
}

// The score and lost mark are reset before Finish, which adds to the score and leaves the mark
// alone. The undo points are not touched here, and the fresh deal is not tested for a loss.
void Make10Model::NewGame(Make10Plan& plan) {
    board_.Fill(0);
    record_->SetScore(0);
    record_->SetIsGameOver(false);
    figures_.assign(static_cast<std::size_t>(settings_.slots), {});
    Deal(plan);
    Finish(plan, false);
}

void Make10Model::Deal(Make10Plan& plan) {
    plan.dealt = true;
    // Surplus turns belong to the stored figures that this deal replaces.
    extraRotations_.clear();
    for (Make10Figure& figure : figures_) {
        figure.shape = Random::Range(0, FiguresMake10::kCount);
        // Gives 0, 90, 180 or 270, the turns that IsQuarterTurn accepts when the game is resumed.
        figure.rotation = static_cast<float>(Random::Range(0, 4) * 90);
        figure.numbers = Make10Rules::DrawNumbers(
            FiguresMake10::Figures().at(static_cast<std::size_t>(figure.shape)), settings_.bounds,
            {});
        figure.cells = ShapeCells(figure.shape, figure.rotation);
    }
}

// ---- moves ----

std::optional<Make10Plan> Make10Model::Place(std::int32_t slot, Coords anchor) {
    if (slot < 0 || slot >= static_cast<std::int32_t>(figures_.size())) return std::nullopt;
    Make10Figure& figure = figures_[static_cast<std::size_t>(slot)];
    if (figure.Used() || figure.cells.empty()) return std::nullopt;
    // The anchor is the cell of the first brick, not the figure's corner. With a first brick at
    // (1, 0) and an anchor of (3, 2), the origin is (2, 2).
    const Coords origin = anchor - figure.cells.front();
    if (!FigureFits::FitsAt(board_, origin, figure.cells)) return std::nullopt;

    // Comes after every refusal, so a rejected move leaves no undo point, and before any change,
    // while the record still holds the position that the last Finish wrote.
    record_->SaveGameState();
    Make10Plan plan;
    plan.kind = Make10Plan::Kind::Place;
    plan.slot = slot;
    plan.placedNumbers = std::move(figure.numbers);
    plan.placed.reserve(figure.cells.size());
    for (std::size_t i = 0; i < figure.cells.size(); ++i) {
        const Coords cell = origin + figure.cells[i];
        // Numbers and cells are paired by index, so both must keep the shape's brick order and
        // have the same length.
        board_.at(cell) = plan.placedNumbers[i];
        plan.placed.push_back(cell);
    }
    // One point per brick, to which each merge adds one more: three bricks that complete a single
    // line earn 4 points and 1 coin.
    plan.points = static_cast<std::int32_t>(plan.placed.size());
    // The slot has to count as used before AllUsed is asked, or the last figure placed would not
    // bring a new deal.
    figure.shape = -1;
    figure.numbers.clear();
    figure.cells.clear();

    Chain(plan, plan.placed);
    if (AllUsed()) Deal(plan);
    Finish(plan, true);
    return plan;
}

// Lines through the placed cells come first, so the player's own move decides the first merge.
// Later merges search all occupied cells and are flagged to follow a pause. Merge empties the
// cells it is given and nothing refills them here, so the loop runs out.
void Make10Model::Chain(Make10Plan& plan, const std::vector<Coords>& placed) {
    const std::int32_t maxNumber = settings_.bounds.maxNumber;
    if (!placed.empty()) {
        const Make10Rules::Lines best = Make10Rules::BestLines(board_, placed, maxNumber);
        if (best.count > 0) Merge(plan, best, false);
    }
    for (;;) {
        const Make10Rules::Lines best =
            Make10Rules::BestLines(board_, Make10Rules::OccupiedCells(board_), maxNumber);
        if (best.count == 0) return;
        Merge(plan, best, true);
    }
}

void Make10Model::Merge(Make10Plan& plan, const Make10Rules::Lines& lines, bool afterPause) {
    Make10Merge merge;
    merge.target = lines.target;
    merge.afterPause = afterPause;
    // The target is listed in both lines when both make ten; it slides nowhere.
    std::vector<Coords> sliding;
    sliding.reserve(lines.cells.size());
    for (const Coords c : lines.cells) {
        if (c != lines.target) sliding.push_back(c);
    }
    board_.at(lines.target) = 0;
    // All the line's cells are emptied before the first path is sought. In a row of 5, 2 and 3
    // gathering on the 5, the 3 can then slide through the cell the 2 held. The target stays empty
    // too, since the gathered brick does not remain on the board.
    for (const Coords c : sliding) board_.at(c) = 0;
    const auto neighbours = [this](Coords c) { return SquareNeighbours(board_, c); };
    const auto empty = [](std::int32_t v) { return v == 0; };
    merge.paths.reserve(sliding.size());
    for (const Coords c : sliding) {
        merge.paths.push_back(WaveAlgorithm::GetPath(board_, c, lines.target, neighbours, empty));
    }
    plan.merges.push_back(std::move(merge));
    plan.points = Saturating::Add(plan.points, 1);
    // Every merge pays its coin; the draw is still made, as the deal after it expects.
    static_cast<void>(Random::Value());
    // Paid once per merge, even when a row and a column make the number together.
    plan.coins = Saturating::Add(plan.coins, 1);
}

// Every plan ends here, after its merges and any deal, so that the record, the loss test and the
// plan's copies all show the same final position.
void Make10Model::Finish(Make10Plan& plan, bool testLoss) {
    std::vector<std::int32_t> shapes;
    std::vector<float> turns;
    std::vector<FigureState> states;
    shapes.reserve(figures_.size());
    turns.reserve(figures_.size() + extraRotations_.size());
    states.reserve(figures_.size());
    // Used slots are written too, with shape -1 and no numbers, because slot and index must agree
    // in all three lists.
    for (const Make10Figure& figure : figures_) {
        shapes.push_back(figure.shape);
        turns.push_back(figure.rotation);
        states.push_back(FigureState{figure.numbers});
    }
    // Surplus turns go behind those of the slots, where LoadFromRecord looks for them.
    turns.insert(turns.end(), extraRotations_.begin(), extraRotations_.end());
    record_->SetField(Flattened(board_));
    record_->SetFigures(shapes, states, turns);
    if (plan.points != 0) record_->SetScore(Saturating::Add(record_->Score(), plan.points));
    // The result goes into the plan alone; the record is marked later through MarkLost.
    plan.gameOver = testLoss && !AnythingFits();
    plan.board = board_;
    plan.figures = figures_;
}

// ---- boosters and the last chance ----

bool Make10Model::Offers(BoosterType type) const {
    return std::find(settings_.boosters.begin(), settings_.boosters.end(), type) !=
           settings_.boosters.end();
}

std::vector<Coords> Make10Model::BoosterCells(BoosterType type, Coords target) const {
    return BoardClears::ForBooster(type, board_, target,
                                   [this](Coords c) { return SquareNeighbours(board_, c); });
}

std::optional<Make10Plan> Make10Model::UseBoosterPlan(BoosterType type, const GameMove& target) {
    Make10Plan plan;
    switch (type) {
        case BoosterType::Undo: {
            if (!record_->UndoGameState()) return std::nullopt;
            // The record has stepped back but the board and figures have not, so Start rebuilds
            // them and applies its usual checks. Its plan says Start, hence the kind is set again.
            // No undo point is saved for an undo.
            plan = Start();
            plan.kind = Make10Plan::Kind::Undo;
            return plan;
        }
        case BoosterType::RemoveFigure: {
            if (target.piece < 0 || target.piece >= static_cast<std::int32_t>(figures_.size()))
                return std::nullopt;
            Make10Figure& figure = figures_[static_cast<std::size_t>(target.piece)];
            if (figure.Used()) return std::nullopt;
            record_->SaveGameState();
            plan.kind = Make10Plan::Kind::RemoveFigure;
            plan.slot = target.piece;
            figure.shape = -1;
            figure.numbers.clear();
            figure.cells.clear();
            if (AllUsed()) Deal(plan);
            break;
        }
        case BoosterType::ClearBrick:
        case BoosterType::ClearNumber:
        case BoosterType::Explosion:
        case BoosterType::ClearHorizontalLine:
        case BoosterType::ClearVerticalLine: {
            std::vector<Coords> cells = BoosterCells(type, target.cell);
            // Refused before the save, so a booster that would clear nothing adds no undo point.
            if (cells.empty()) return std::nullopt;
            record_->SaveGameState();
            plan.kind = Make10Plan::Kind::ClearCells;
            plan.explodes = type == BoosterType::Explosion;
            plan.centre = target.cell;
            BoardClears::Clear(board_, cells);
            plan.cleared = std::move(cells);
            break;
        }
    }
    // Clearing can bring a line down to the target number: a row of 4, 6 and 3 that loses its 3
    // adds up to 10 and merges. The cleared bricks themselves earn no points.
    Chain(plan, {});
    Finish(plan, true);
    return plan;
}

Make10Plan Make10Model::LastChancePlan(const LastChance& lastChance) {
    Make10Plan plan;
    plan.kind = Make10Plan::Kind::LastChance;
    plan.explodes = lastChance.LastChanceType == LastChanceType::Explosion;
    plan.cleared = BoardClears::ForLastChance(
        lastChance, board_, [this](Coords c) { return SquareNeighbours(board_, c); });
    // Whole-number halves: (3, 3) on a 6 by 6 board.
    plan.centre = {board_.Width() / 2, board_.Height() / 2};
    BoardClears::Clear(board_, plan.cleared);
    // The mark is lifted before the position is finished. If still nothing fits, the plan says so
    // and the caller marks the game lost again.
    record_->SetIsGameOver(false);
    record_->ClearSave();
    Chain(plan, {});
    Finish(plan, true);
    return plan;
}

// ---- what the position offers ----

bool Make10Model::AllUsed() const {
    return std::all_of(figures_.begin(), figures_.end(),
                       [](const Make10Figure& figure) { return figure.Used(); });
}

bool Make10Model::AnythingFits() const {
    return std::any_of(figures_.begin(), figures_.end(), [this](const Make10Figure& figure) {
        return !figure.Used() && FigureFits::FitsAnywhere(board_, figure.cells);
    });
}

std::vector<Coords> Make10Model::ShapeCells(std::int32_t shape, float rotation) {
    // Turns 270 degrees into 3 quarter turns. The shape must not be the -1 of a used slot, which
    // would become a huge index in the cast below.
    const auto quarterTurns = static_cast<std::int32_t>(rotation / 90.0f);
    return FigureFits::Cells(FiguresMake10::Figures().at(static_cast<std::size_t>(shape)),
                             quarterTurns);
}

// ---- GameModel ----

std::int32_t Make10Model::Score() const {
    return record_->Score();
}

std::int32_t Make10Model::TopScore() const {
    return record_->TopScore();
}

bool Make10Model::IsGameOver() const {
    return record_->IsGameOver();
}

std::vector<GameMove> Make10Model::LegalMoves() const {
    std::vector<GameMove> moves;
    if (IsGameOver()) return moves;
    for (std::size_t slot = 0; slot < figures_.size(); ++slot) {
        const Make10Figure& figure = figures_[slot];
        if (figure.Used()) continue;
        for (const Coords origin : FigureFits::Places(board_, figure.cells)) {
            GameMove move;
            move.piece = static_cast<std::int32_t>(slot);
            // The reverse of the step in Place, which subtracts the first brick's cell again, so
            // each listed move lands on the origin found here.
            move.cell = origin + figure.cells.front();
            moves.push_back(move);
        }
    }
    return moves;
}

TurnOutcome Make10Model::Outcome(const Make10Plan& plan) {
    if (plan.gameOver) MarkLost();
    return {plan.points, plan.coins, plan.gameOver};
}

std::optional<TurnOutcome> Make10Model::Play(const GameMove& move) {
    // Place does not look at the lost mark itself, so it is tested here.
    if (IsGameOver()) return std::nullopt;
    const std::optional<Make10Plan> plan = Place(move.piece, move.cell);
    if (!plan) return std::nullopt;
    return Outcome(*plan);
}

std::vector<GameMove> Make10Model::BoosterTargets(BoosterType type) const {
    std::vector<GameMove> targets;
    if (!Offers(type) || IsGameOver()) return targets;
    switch (type) {
        case BoosterType::Undo:
            // Undo needs no piece or cell, so a single default move stands for it, and only while
            // there is a saved position.
            if (!record_->FieldSaves().empty()) targets.emplace_back();
            break;
        case BoosterType::RemoveFigure:
            for (std::size_t slot = 0; slot < figures_.size(); ++slot) {
                if (figures_[slot].Used()) continue;
                GameMove target;
                target.piece = static_cast<std::int32_t>(slot);
                targets.push_back(target);
            }
            break;
        default:
            for (std::int32_t x = 0; x < board_.Width(); ++x) {
                for (std::int32_t y = 0; y < board_.Height(); ++y) {
                    // Asks the same question as UseBoosterPlan, so a listed cell is one that it
                    // will accept on this board.
                    if (BoosterCells(type, {x, y}).empty()) continue;
                    GameMove target;
                    target.cell = {x, y};
                    targets.push_back(target);
                }
            }
            break;
    }
    return targets;
}

std::optional<TurnOutcome> Make10Model::UseBooster(BoosterType type, const GameMove& target) {
    if (!Offers(type) || IsGameOver()) return std::nullopt;
    const std::optional<Make10Plan> plan = UseBoosterPlan(type, target);
    if (!plan) return std::nullopt;
    return Outcome(*plan);
}

std::optional<TurnOutcome> Make10Model::TakeLastChance() {
    if (!IsGameOver()) return std::nullopt;
    // LastChancePlan goes ahead even with nothing to clear, so that case is refused here, before
    // the lost mark and the undo points are given up.
    const std::vector<Coords> cells = BoardClears::ForLastChance(
        settings_.lastChance, board_, [this](Coords c) { return SquareNeighbours(board_, c); });
    if (cells.empty()) return std::nullopt;
    return Outcome(LastChancePlan(settings_.lastChance));
}

std::string Make10Model::ToStoredText() const {
    return record_->ToStoredText();
}

// Expresses a move as a drag of the figure object named after its slot. The cell is passed on
// unchanged, as it already means the first brick's place.
std::vector<Json> Make10Model::DriverCommands(const GameMove& move) const {
    return {Json{{"cmd", "dragToCell"},
                 {"object", kFiguresPath + std::to_string(move.piece)},
                 {"x", move.cell.x},
                 {"y", move.cell.y}}};
}

}  // namespace brickyard
