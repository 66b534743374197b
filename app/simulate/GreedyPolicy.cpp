/*
 * Scores each candidate by trying it on a copy from ModelTrials and leaves the pick to Best, which
 * draws between ties. Moves are judged by Worth alone, while booster targets also count the legal
 * moves left on the copy.
 */
#include "app/simulate/GreedyPolicy.h"

namespace brickyard {

std::vector<std::int64_t> GreedyPolicy::Worths(const GameModel& model,
                                               const std::vector<GameMove>& moves) const {
    std::vector<std::int64_t> worths;
    worths.reserve(moves.size());
    for (const GameMove& move : moves) worths.push_back(Worth(trials_.Play(model, move).outcome));
    return worths;
}

std::size_t GreedyPolicy::ChooseMove(const GameModel& model, const std::vector<GameMove>& moves,
                                     Draws& draws) const {
    return Best(Worths(model, moves), draws);
}

std::size_t GreedyPolicy::ChooseTarget(const GameModel& model, BoosterType type,
                                       const std::vector<GameMove>& targets, Draws& draws) const {
    // Points first, then the room it makes: the moves left after it.
    constexpr std::int64_t kPointWeight = 1 << 20;
    std::vector<std::int64_t> keys;
    keys.reserve(targets.size());
    for (const GameMove& target : targets) {
        const ModelTrials::Tried tried = trials_.UseBooster(model, type, target);
        if (!tried.outcome) {
            keys.push_back(-1);
            continue;
        }
        const auto room = static_cast<std::int64_t>(tried.model->LegalMoves().size());
        // Room decides only between equal worths as long as it stays below 2^20: 5 points with 3
        // moves left beat 4 points with 900. A survived turn's key is about 2^60, which still fits
        // 64 bits.
        keys.push_back(Worth(tried.outcome) * kPointWeight + room);
    }
    return Best(keys, draws);
}

}  // namespace brickyard
