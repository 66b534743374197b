#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "framework/Grid.h"
#include "framework/Probabilities.h"
#include "platform/Coords.h"

namespace brickyard {

// The three slots of a rings cell or of a waiting set, by size: 0 big, 1 middle, 2 small.
// A slot holds a colour index, or kEmpty.
using RingCell = std::array<std::int32_t, 3>;
// The rings board as values, indexed [x, y].
using RingValues = Grid<RingCell>;

// The rule decisions of the rings game over plain values: fits, one-colour cells, lines,
// scores, the colours in play and the waiting set dealt. The controller plays the
// results on screen.
class RingsRules {
public:
    static constexpr std::int32_t kEmpty = -1;
    static constexpr std::size_t kSlots = 3;
    // A waiting set never has more rings than this.
    static constexpr std::int32_t kMaxRingsToSpawn = 2;
    static constexpr RingCell kEmptyCell{kEmpty, kEmpty, kEmpty};

    // A line of the board that one or more colours complete.
    struct Line {
        std::vector<Coords> cells;  // in scanning order
        std::vector<std::int32_t> colors;

        bool operator==(const Line&) const = default;
    };

    // Where the deal draws from: integers in [min, max) and floats for weighted choice.
    struct DealRandom {
        std::function<std::int32_t(std::int32_t, std::int32_t)> range;
        Probabilities::RandomSource weight;

        // The engine's generator.
        static DealRandom Engine();
    };

    // No slot is taken both in the set and in the cell; colours do not matter.
    static bool CanMerge(const RingCell& cell, const RingCell& set);
    static std::int32_t FreeStates(const RingCell& cell);
    static bool IsFull(const RingCell& cell) { return FreeStates(cell) == 0; }
    static bool IsEmpty(const RingCell& cell) { return FreeStates(cell) == 3; }
    // Rings of the colour in the cell (a colour may sit in two or three slots).
    static std::int32_t CountOf(const RingCell& cell, std::int32_t color);
    // The occupied slots' colours in slot order, once per ring.
    static std::vector<std::int32_t> GetColors(const RingCell& cell);
    // The colour of a full cell whose three rings share it.
    static std::optional<std::int32_t> OneColor(const RingCell& cell);
    // The set's rings written into the cell's slots (empty set slots leave the cell's).
    static RingCell Merged(const RingCell& cell, const RingCell& set);
    static void ClearColor(RingCell& cell, std::int32_t color);

    // The completed lines: every column (bottom cell first), every row (left cell first),
    // the rising diagonal from (0, 0) and the falling one from (0, height - 1). A line's
    // candidates are the colours of its first cell, in slot order.
    static std::vector<Line> CompletedLines(const RingValues& board);
    // Scores the lines as they clear, line by line: each completing colour counts every
    // ring of it in the line's cells and then leaves them, so a cell shared with an
    // earlier line adds nothing again. The total is multiplied by the number of lines.
    // The board is left as the clearing leaves it.
    static std::int32_t ScoreLines(RingValues& board, const std::vector<Line>& lines);

    // Colours in play at a score: one more than startColors for each threshold reached,
    // within 0 .. colorsCount.
    static std::int32_t ColorsCount(std::int32_t score, std::int32_t startColors,
                                    std::int32_t colorsCount,
                                    std::span<const std::int32_t> thresholds);

    // Whether the set fits some cell of the board.
    static bool FitsAnywhere(const RingValues& board, const RingCell& set);
    // The most empty slots of any cell, but at most kMaxRingsToSpawn.
    static std::int32_t MaxRingsCount(const RingValues& board);
    // The cells (x outer, y inner) with at least ringsCount + 1 empty slots.
    static std::vector<RingCell> FreeBricks(const RingValues& board, std::int32_t ringsCount);
    // A waiting set of one or two rings of different sizes and colours that fits at least
    // one cell of the board (a lone big or small ring when every slot is taken). A colour
    // is drawn by weight and leaves the choice with its weight.
    static RingCell DealSet(const RingValues& board, const std::vector<std::int32_t>& colors,
                            const std::vector<float>& weights, const DealRandom& random);

    // Whether a stored cell or set can be shown: three slots, each empty or a colour below
    // colorsCount.
    static bool IsValidStored(std::span<const std::int32_t> slots, std::int32_t colorsCount);
};

}  // namespace brickyard
