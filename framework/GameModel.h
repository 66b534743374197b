#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/BoosterType.h"
#include "framework/LastChance.h"
#include "platform/Coords.h"
#include "platform/Json.h"

namespace brickyard {

// A move or a booster's target on a game's model, in the few numbers every game's moves
// are made of. Each game says which members its moves use; the rest keep their defaults.
struct GameMove {
    static constexpr Coords kNoCell{-1, -1};

    // The brick that moves (number lines), or the cell a move starts from.
    Coords from = kNoCell;
    // The cell moved to, tapped or placed on; a column's x for a game played by columns.
    Coords cell = kNoCell;
    // The waiting piece played: a figure's slot, a set of rings.
    std::int32_t piece = -1;
    // How far the piece is turned before it is placed (quarter turns).
    std::int32_t turn = 0;

    friend bool operator==(const GameMove&, const GameMove&) = default;
};

// What a turn, a booster or a last chance did, in the numbers a tool adds up. The game's
// own model also gives the whole plan the screen plays; this is its summary.
struct TurnOutcome {
    std::int32_t points = 0;
    std::int32_t coins = 0;
    bool gameOver = false;
};

// One game as plain values, the way a tool sees it: the shown position, its legal moves,
// a turn played whole, the boosters and the last chance as operations, and the stored
// record. A game's own model (say NumberLinesModel) has the same operations with its own
// move and plan types; this interface lets tools play any game with no scene. Random
// draws come from the calling thread's Random, in the order the game makes them.
class GameModel {
public:
    virtual ~GameModel() = default;

    virtual std::int32_t Score() const = 0;
    virtual std::int32_t TopScore() const = 0;
    virtual bool IsGameOver() const = 0;

    // Every legal move of the shown position; empty when none is (a lost game, or one
    // whose next step needs no move).
    virtual std::vector<GameMove> LegalMoves() const = 0;
    // Plays one of LegalMoves() to the turn's end; nullopt (and nothing changed) for a
    // move that is not legal.
    virtual std::optional<TurnOutcome> Play(const GameMove& move) = 0;

    // The targets a booster of the kind could act on now (for Undo, one default move
    // when there is something to undo); empty when it would find nothing to act on, so
    // it is not spent.
    virtual std::vector<GameMove> BoosterTargets(BoosterType type) const = 0;
    // Uses a booster on a target; nullopt (nothing changed) when it finds nothing there.
    virtual std::optional<TurnOutcome> UseBooster(BoosterType type, const GameMove& target) = 0;
    // The last chance the preset offers, taken on the lost position; nullopt when the
    // game is not lost or the last chance would clear nothing.
    virtual std::optional<TurnOutcome> TakeLastChance() = 0;

    // The record as the game stores it, byte for byte.
    virtual std::string ToStoredText() const = 0;
    // The headless driver's command lines that make the move in the shown game (for
    // replays); each one JSON object.
    virtual std::vector<Json> DriverCommands(const GameMove& move) const = 0;

    // A copy to try moves on, or null for a model that cannot copy itself (a tool then
    // makes one from ToStoredText).
    virtual std::unique_ptr<GameModel> Clone() const { return nullptr; }
};

}  // namespace brickyard
