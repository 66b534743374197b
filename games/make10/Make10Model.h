#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/GameModel.h"
#include "framework/Grid.h"
#include "framework/LastChance.h"
#include "framework/ModelSettings.h"
#include "games/make10/GameStateMake10.h"
#include "games/make10/Make10Plan.h"
#include "games/make10/Make10Rules.h"
#include "platform/Coords.h"

namespace brickyard {

// The Make-10 game as plain values: the board of numbers, the waiting figures, and the
// record (score, best, undo points, lost mark), with every move played whole as a plan.
// The window plays the plans on screen; tools play the model alone.
//
// Moves use GameMove.piece (the slot) and GameMove.cell (the board cell under the
// figure's first brick, where the drag anchors). Boosters aimed at a cell use
// GameMove.cell; RemoveFigure uses GameMove.piece; Undo uses nothing.
//
// Every operation writes its end into the record at once, so whoever stores the record
// after it stores the move's end; the lost mark alone is left to MarkLost() when a plan
// says the game is over, so a window can store it once it has shown the loss. (The
// GameModel operations mark it at once.) Random draws come from the calling thread's Random in
// the order the game makes them: a figure's shape, its turn, its numbers, slot by slot;
// one draw per merge for its coin.
class Make10Model final : public GameModel {
public:
    using Board = Grid<std::int32_t>;

    // The rules' settings.
    struct Settings {
        Coords size{6, 6};
        std::int32_t slots = 3;
        Make10Rules::Bounds bounds;
        LastChance lastChance;
        // The boosters the game offers, in the order of their buttons.
        std::vector<BoosterType> boosters;

        // From the preset and the board's authored values, read as the game's template
        // reads them (what cannot be used falls back to the built-in values, logged).
        static Settings From(const ModelSettings& settings);
    };

    // The model over a record, which it shares with whoever stores it. Start() must be
    // called before anything else.
    Make10Model(Settings settings, std::shared_ptr<GameStateMake10> record);

    // The window's start: the stored game resumed when it can be (with the turn a record
    // stored mid-chain still owes: its merges, its deal, its game-over test), else a new
    // game dealt on an empty board, keeping the best score and the undo points. `problem`
    // receives why a stored game could not be resumed (empty when it could, or when there
    // was none).
    Make10Plan Start(std::string* problem = nullptr);

    // The figure in `slot` placed with its first brick on `anchor`; nullopt (nothing
    // changed) when the slot is used or the figure does not fit there.
    std::optional<Make10Plan> Place(std::int32_t slot, Coords anchor);
    // A booster on a target; nullopt (nothing changed, nothing to spend) when it finds
    // nothing to act on there.
    std::optional<Make10Plan> UseBoosterPlan(BoosterType type, const GameMove& target);
    // A last chance on the lost board: the game goes on, its undo points gone, whatever
    // the last chance clears (which may be nothing).
    Make10Plan LastChancePlan(const LastChance& lastChance);

    // Marks the record lost, as a plan that ends with nothing fitting says.
    void MarkLost() { record_->SetIsGameOver(true); }

    const Board& Cells() const { return board_; }
    const std::vector<Make10Figure>& Figures() const { return figures_; }
    const Settings& GetSettings() const { return settings_; }
    const std::shared_ptr<GameStateMake10>& Record() const { return record_; }
    // Whether any waiting figure fits anywhere on the board.
    bool AnythingFits() const;
    // Whether every slot has been placed or removed.
    bool AllUsed() const;

    // The cells a shape covers turned by `rotation` degrees, in brick order.
    static std::vector<Coords> ShapeCells(std::int32_t shape, float rotation);
    // A model made as the window makes its game: from the stored record's text (empty for
    // none), resumed or dealt anew.
    static std::unique_ptr<Make10Model> FromStored(const ModelSettings& settings,
                                                   const std::string& storedRecord);

    // ---- GameModel ----
    std::int32_t Score() const override;
    std::int32_t TopScore() const override;
    bool IsGameOver() const override;
    std::vector<GameMove> LegalMoves() const override;
    std::optional<TurnOutcome> Play(const GameMove& move) override;
    std::vector<GameMove> BoosterTargets(BoosterType type) const override;
    std::optional<TurnOutcome> UseBooster(BoosterType type, const GameMove& target) override;
    std::optional<TurnOutcome> TakeLastChance() override;
    std::string ToStoredText() const override;
    std::vector<Json> DriverCommands(const GameMove& move) const override;

private:
    // Why the record cannot be resumed; empty when it can. `silent` is set when there is
    // simply no game stored (or it is lost), which needs no note.
    std::string ResumeProblem(bool& silent) const;
    void LoadFromRecord();
    void NewGame(Make10Plan& plan);
    void Deal(Make10Plan& plan);
    // The merges while lines make ten: first through the placed cells (when given), then
    // over the whole board.
    void Chain(Make10Plan& plan, const std::vector<Coords>& placed);
    void Merge(Make10Plan& plan, const Make10Rules::Lines& lines, bool afterPause);
    // Writes the board and figures into the record, adds the points, marks it lost when
    // nothing fits and closes the plan with the position.
    void Finish(Make10Plan& plan, bool testLoss);
    std::vector<Coords> BoosterCells(BoosterType type, Coords target) const;
    bool Offers(BoosterType type) const;
    // The plan in a tool's numbers; a lost game is marked so at once.
    TurnOutcome Outcome(const Make10Plan& plan);

    Settings settings_;
    std::shared_ptr<GameStateMake10> record_;
    Board board_;
    std::vector<Make10Figure> figures_;
    // Turns stored beyond the slots, kept as they were.
    std::vector<float> extraRotations_;
};

}  // namespace brickyard
