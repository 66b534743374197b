/*
 * Decides the rings rules on plain values passed in, keeping no state between calls.
 * CompletedLines only reads the board. ScoreLines then takes its result and changes the board, so
 * the lines must come from that same board, before anything else alters it. DealSet sizes a new
 * set from the emptiest cells, picks one cell as a pattern and fills some of its empty slots with
 * drawn colours. Randomness enters through DealRandom, so a caller with its own source can repeat
 * a deal exactly.
 */
#include "games/rings/RingsRules.h"

#include <algorithm>

#include "platform/Random.h"

namespace brickyard {

namespace {

// Testing the first cell's colours is enough, since a completing colour must be in every cell. The
// list must not be empty, as front() is read unchecked. Colours may sit in different slots from
// cell to cell.
void CheckLine(const RingValues& board, const std::vector<Coords>& cells,
               std::vector<RingsRules::Line>& lines) {
    RingsRules::Line line{cells, {}};
    for (const std::int32_t color : RingsRules::GetColors(board.at(cells.front()))) {
        const bool everywhere = std::all_of(cells.begin(), cells.end(), [&](Coords c) {
            return RingsRules::CountOf(board.at(c), color) > 0;
        });
        // A colour the first cell holds twice completes the line once.
        if (everywhere &&
            std::find(line.colors.begin(), line.colors.end(), color) == line.colors.end()) {
            line.colors.push_back(color);
        }
    }
    if (!line.colors.empty()) lines.push_back(std::move(line));
}

}  // namespace

RingsRules::DealRandom RingsRules::DealRandom::Engine() {
    return {[](std::int32_t min, std::int32_t max) { return Random::Range(min, max); },
            [](float min, float max) { return Random::Range(min, max); }};
}

// Slots are compared by position, so {-1, 2, -1} fits {0, -1, 5} but not {-1, 4, -1}. An empty set
// fits any cell, even a full one.
bool RingsRules::CanMerge(const RingCell& cell, const RingCell& set) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (set[i] != kEmpty && cell[i] != kEmpty) return false;
    }
    return true;
}

std::int32_t RingsRules::FreeStates(const RingCell& cell) {
    return static_cast<std::int32_t>(std::count(cell.begin(), cell.end(), kEmpty));
}

std::int32_t RingsRules::CountOf(const RingCell& cell, std::int32_t color) {
    return static_cast<std::int32_t>(std::count(cell.begin(), cell.end(), color));
}

std::vector<std::int32_t> RingsRules::GetColors(const RingCell& cell) {
    std::vector<std::int32_t> colors;
    for (const std::int32_t state : cell) {
        if (state != kEmpty) colors.push_back(state);
    }
    return colors;
}

std::optional<std::int32_t> RingsRules::OneColor(const RingCell& cell) {
    // Without this check three empty slots would pass as equal and kEmpty would be returned as a
    // colour.
    if (!IsFull(cell)) return std::nullopt;
    if (cell[1] != cell[0] || cell[2] != cell[0]) return std::nullopt;
    return cell[0];
}

RingCell RingsRules::Merged(const RingCell& cell, const RingCell& set) {
    RingCell merged = cell;
    for (std::size_t i = 0; i < kSlots; ++i) {
        // A taken slot would be overwritten and its ring lost, so CanMerge has to hold for the
        // pair first.
        if (set[i] != kEmpty) merged[i] = set[i];
    }
    return merged;
}

void RingsRules::ClearColor(RingCell& cell, std::int32_t color) {
    std::replace(cell.begin(), cell.end(), color, kEmpty);
}

std::vector<RingsRules::Line> RingsRules::CompletedLines(const RingValues& board) {
    std::vector<Line> lines;
    const std::int32_t width = board.Width();
    const std::int32_t height = board.Height();
    // A board without cells would give CheckLine empty lists.
    if (width == 0 || height == 0) return lines;
    for (std::int32_t x = 0; x < width; ++x) {
        std::vector<Coords> cells;
        for (std::int32_t y = 0; y < height; ++y) cells.push_back({x, y});
        CheckLine(board, cells, lines);
    }
    for (std::int32_t y = 0; y < height; ++y) {
        std::vector<Coords> cells;
        for (std::int32_t x = 0; x < width; ++x) cells.push_back({x, y});
        CheckLine(board, cells, lines);
    }
    // The diagonals run along the width; only a square board has both whole.
    std::vector<Coords> rising;
    std::vector<Coords> falling;
    for (std::int32_t i = 0; i < width && i < height; ++i) {
        rising.push_back({i, i});
        falling.push_back({i, height - 1 - i});
    }
    CheckLine(board, rising, lines);
    CheckLine(board, falling, lines);
    return lines;
}

// Two crossing lines of three cells, one matching ring in each, count 3 and then 2, because the
// shared ring is already gone; the total is 5 * 2 = 10. The factor counts lines, not colours, so a
// line completed by two colours still multiplies by one. No lines give 0.
std::int32_t RingsRules::ScoreLines(RingValues& board, const std::vector<Line>& lines) {
    std::int32_t rings = 0;
    for (const Line& line : lines) {
        for (const std::int32_t color : line.colors) {
            for (const Coords c : line.cells) {
                rings += CountOf(board.at(c), color);
                ClearColor(board.at(c), color);
            }
        }
    }
    return rings * static_cast<std::int32_t>(lines.size());
}

std::int32_t RingsRules::ColorsCount(std::int32_t score, std::int32_t startColors,
                                     std::int32_t colorsCount,
                                     std::span<const std::int32_t> thresholds) {
    // Starting at -1 cancels the + 1 below when no threshold is reached. With startColors 3,
    // thresholds {100, 300} and score 150, reached becomes 0 and the result is 4. The last index
    // passed decides, so thresholds need ascending order.
    std::int32_t reached = -1;
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        if (thresholds[i] <= score) reached = static_cast<std::int32_t>(i);
    }
    // A negative colorsCount is raised to 0 because std::clamp requires its upper bound not to lie
    // below the lower one.
    return std::clamp(startColors + 1 + reached, 0, std::max(colorsCount, 0));
}

bool RingsRules::FitsAnywhere(const RingValues& board, const RingCell& set) {
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            if (CanMerge(board.at(x, y), set)) return true;
        }
    }
    return false;
}

std::int32_t RingsRules::MaxRingsCount(const RingValues& board) {
    std::int32_t most = 0;
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y)
            most = std::max(most, FreeStates(board.at(x, y)));
    }
    return std::min(most, kMaxRingsToSpawn);
}

std::vector<RingCell> RingsRules::FreeBricks(const RingValues& board, std::int32_t ringsCount) {
    std::vector<RingCell> cells;
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            // ringsCount is one less than the rings to place, as DealSet counts from zero: 1 asks
            // for cells with two empty slots.
            if (FreeStates(board.at(x, y)) >= ringsCount + 1) cells.push_back(board.at(x, y));
        }
    }
    return cells;
}

RingCell RingsRules::DealSet(const RingValues& board, const std::vector<std::int32_t>& colors,
                             const std::vector<float>& weights, const DealRandom& random) {
    const std::int32_t most = MaxRingsCount(board);
    // k is the ring count less one. The upper bound is excluded, so most = 2 gives k 0 or 1,
    // meaning one or two rings; a smaller most gives one ring without a draw.
    std::int32_t k = most > 1 ? random.range(0, most) : 0;
    std::vector<RingCell> candidates = FreeBricks(board, k);
    if (k > 0 && candidates.empty()) candidates = FreeBricks(board, --k);

    // On a full board the set is a lone big or small ring around a taken middle slot.
    RingCell pattern{kEmpty, 1, kEmpty};
    // The 1 in the default pattern merely marks the middle slot as taken and is never used as a
    // colour.
    if (most > 0 && !candidates.empty()) {
        pattern = candidates[static_cast<std::size_t>(
            random.range(0, static_cast<std::int32_t>(candidates.size())))];
    }
    // Only slots empty in the pattern are filled, which is why the set fits the cell the pattern
    // was copied from.
    std::vector<std::size_t> free;
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (pattern[i] == kEmpty) free.push_back(i);
    }
    std::vector<std::int32_t> left = colors;
    std::vector<float> leftWeights = weights;
    RingCell set = kEmptyCell;
    // Colours can run out before the rings do: with one colour in play and k = 1 the set gets a
    // single ring.
    for (std::int32_t n = 0; n <= k && !free.empty() && !left.empty(); ++n) {
        const auto slot =
            static_cast<std::size_t>(random.range(0, static_cast<std::int32_t>(free.size())));
        const std::int32_t color = Probabilities::GetRandomValue(left, leftWeights, random.weight);
        set[free[slot]] = color;
        // The same index leaves both lists, keeping each weight beside its colour. This needs
        // weights as long as colors. Removing the colour and the slot makes the next ring differ
        // in both.
        const auto at = std::find(left.begin(), left.end(), color) - left.begin();
        left.erase(left.begin() + at);
        leftWeights.erase(leftWeights.begin() + at);
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(slot));
    }
    return set;
}

bool RingsRules::IsValidStored(std::span<const std::int32_t> slots, std::int32_t colorsCount) {
    if (slots.size() != kSlots) return false;
    // A negative value other than kEmpty is refused, and with colorsCount 0 only empty slots pass.
    return std::all_of(slots.begin(), slots.end(), [colorsCount](std::int32_t s) {
        return s == kEmpty || (s >= 0 && s < colorsCount);
    });
}

}  // namespace brickyard
