/*
 * Decides a whole turn on a private copy of the board and returns it as a Plan to be played later.
 * After the walk, either the group around the landing cell merges or the previews drop, never
 * both. Chain and Drops edit the board handed to them, so that copy becomes the plan's end board
 * while the caller's board stays untouched. The random draws follow the order of the code, so
 * moving a step changes which draw it gets.
 */
#include "games/number_lines/NumberLinesTurn.h"

#include <algorithm>
#include <limits>

#include "framework/BaseGameController.h"
#include "framework/Saturating.h"
#include "framework/WaveAlgorithm.h"
#include "platform/Random.h"

namespace brickyard {

namespace {

auto Holds(std::int32_t number) {
    return [number](std::int32_t cell) { return cell == number; };
}

}  // namespace

// The pointers lead into this plan's own vectors, so they hold only while the plan lives and its
// merges and drops are not changed.
std::vector<const NumberLinesTurn::Merge*> NumberLinesTurn::Plan::AllMerges() const {
    std::vector<const Merge*> all;
    for (const Merge& merge : merges) all.push_back(&merge);
    for (const Drop& drop : drops) {
        for (const Merge& merge : drop.merges) all.push_back(&merge);
    }
    return all;
}

std::int32_t NumberLinesTurn::Plan::Coins() const {
    const std::vector<const Merge*> all = AllMerges();
    return static_cast<std::int32_t>(
        std::count_if(all.begin(), all.end(), [](const Merge* merge) { return merge->coin; }));
}

std::int32_t NumberLinesTurn::RandomNumber() {
    // The upper bound is exclusive, so the shift is 0 to 3.
    return 1 << Random::Range(0, 4);
}

std::optional<NumberLinesTurn::Plan> NumberLinesTurn::Move(
    const Board& board, const std::vector<std::int32_t>& previews, Coords from, Coords to,
    const Rules& rules) {
    Plan plan;
    plan.route = WaveAlgorithm::GetPath(board, from, to, rules.neighbours, Holds(0));
    // An empty route and a route of one cell both count as no move: a walk needs a start and an
    // end.
    if (plan.route.size() < 2) return std::nullopt;
    Board after = board;
    const std::int32_t number = after.at(from);
    // Emptied before the group is gathered, or a brick moved by one cell would be counted at both
    // its old and its new place.
    after.at(from) = 0;
    after.at(to) = number;
    const std::vector<Coords> group =
        WaveAlgorithm::GetArea(after, to, rules.neighbours, Holds(number));
    if (static_cast<std::int32_t>(group.size()) >= rules.bricksToMerge) {
        // No bricks drop after a turn that merged.
        plan.merges = Chain(after, to, rules);
        plan.nextBricks = previews;
    } else {
        Drops(plan, after, previews, rules);
    }
    plan.board = std::move(after);
    return plan;
}

NumberLinesTurn::Plan NumberLinesTurn::DropPreviews(const Board& board,
                                                    const std::vector<std::int32_t>& previews,
                                                    const Rules& rules) {
    Plan plan;
    Board after = board;
    Drops(plan, after, previews, rules);
    plan.board = std::move(after);
    return plan;
}

void NumberLinesTurn::Drops(Plan& plan, Board& board, const std::vector<std::int32_t>& previews,
                            const Rules& rules) {
    plan.dropsPreviews = true;
    // The new previews are dealt first, then the old ones land one by one, each merging
    // before the next; those that find no empty cell are dropped.
    for (std::int32_t i = 0; i < rules.nextBricksCount; ++i)
        plan.nextBricks.push_back(RandomNumber());
    for (const std::int32_t number : previews) {
        // Gathered anew for each number, because the previous drop filled a cell and its chain may
        // have emptied others.
        std::vector<Coords> empty;
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            for (std::int32_t y = 0; y < board.Height(); ++y) {
                if (board.at(x, y) == 0) empty.push_back({x, y});
            }
        }
        if (empty.empty()) break;
        const Coords cell = empty[static_cast<std::size_t>(
            Random::Range(0, static_cast<std::int32_t>(empty.size())))];
        board.at(cell) = number;
        plan.drops.push_back({cell, number, Chain(board, cell, rules)});
    }
}

std::vector<NumberLinesTurn::Merge> NumberLinesTurn::Chain(Board& board, Coords target,
                                                           const Rules& rules) {
    std::vector<Merge> merges;
    for (;;) {
        const std::int32_t number = board.at(target);
        // Without this stop, the empty cells around an empty target would count as a group of
        // zeros.
        if (number == 0) break;
        const std::vector<Coords> group =
            WaveAlgorithm::GetArea(board, target, rules.neighbours, Holds(number));
        // With four to merge, four 2s become an 8; if three more 8s touch the target, the next
        // pass makes 32, and then the chain ends here unless enough 32s touch.
        if (static_cast<std::int32_t>(group.size()) < rules.bricksToMerge) break;
        Merge merge{target, {}, 0, false};
        // Routes run through the group, so they are found while it is still whole.
        for (const Coords c : group) {
            if (c == target) continue;
            std::vector<Coords> route =
                WaveAlgorithm::GetPath(board, c, target, rules.neighbours, Holds(number));
            // The route starts at the brick's own cell, which the path already keeps as its
            // origin.
            if (!route.empty()) route.erase(route.begin());
            merge.paths.push_back({c, std::move(route)});
        }
        for (const Coords c : group) {
            if (c != target) board.at(c) = 0;
        }
        // However many bricks the group had: five 2s give one 8.
        merge.number = Saturating::Clamp(std::int64_t{number} * std::int64_t{rules.bricksToMerge});
        board.at(target) = merge.number;
        merge.coin = BaseGameController<>::DrawsCoin(rules.coinProbability);
        merges.push_back(std::move(merge));
    }
    return merges;
}

}  // namespace brickyard
