/*
 * Ranks the moves by this turn's worth, follows the leading ones a turn further on a copy and
 * picks the highest sum. The ranking keeps no models, so each followed move is played a second
 * time to get the position after it.
 */
#include "app/simulate/LookaheadPolicy.h"

#include <algorithm>
#include <numeric>

namespace brickyard {

std::size_t LookaheadPolicy::ChooseMove(const GameModel& model, const std::vector<GameMove>& moves,
                                        Draws& draws) const {
    const std::vector<std::int64_t> first = Worths(model, moves);
    std::vector<std::size_t> order(moves.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return first[a] > first[b]; });
    order.resize(std::min(order.size(), kWidth));

    // Moves that are not followed keep -1, the key of a refused move.
    std::vector<std::int64_t> keys(moves.size(), -1);
    for (const std::size_t i : order) {
        const ModelTrials::Tried tried = trials_.Play(model, moves[i]);
        // A finished game has no reply to add, so the move keeps this turn's worth.
        if (!tried.outcome || tried.outcome->gameOver || tried.model->IsGameOver()) {
            keys[i] = first[i];
            continue;
        }
        const std::vector<GameMove> replies = tried.model->LegalMoves();
        const std::vector<std::int64_t> second = Worths(*tried.model, replies);
        // The floor of 0 keeps a refused reply's -1 from lowering the key. Worths of 2^40 + 5 now
        // and 2^40 + 3 for the reply add up to 2^41 + 8.
        const std::int64_t best =
            second.empty()
                ? 0
                : std::max<std::int64_t>(0, *std::max_element(second.begin(), second.end()));
        // Surviving both turns outranks surviving one; the reply's points add to this turn's.
        keys[i] = first[i] + best;
    }
    return Best(keys, draws);
}

}  // namespace brickyard
