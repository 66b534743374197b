/*
 * Holds what the simulated players share: the factory from a kind to its policy, and the steps of
 * a choice, in which outcomes become integer keys and the highest key wins. Randomness comes from
 * the generator passed in, which stays untouched when there is only one candidate.
 */
#include "app/simulate/BotPolicy.h"

#include "app/simulate/GreedyPolicy.h"
#include "app/simulate/LookaheadPolicy.h"
#include "app/simulate/RandomPolicy.h"

namespace brickyard {

std::size_t BotPolicy::ChooseTarget(const GameModel&, BoosterType,
                                    const std::vector<GameMove>& targets, Draws& draws) const {
    return Draw(targets.size(), draws);
}

std::unique_ptr<BotPolicy> BotPolicy::Make(BotKind kind, const ModelTrials& trials) {
    switch (kind) {
        case BotKind::Greedy:
            return std::make_unique<GreedyPolicy>(trials);
        case BotKind::Lookahead:
            return std::make_unique<LookaheadPolicy>(trials);
        case BotKind::Random:
            break;
    }
    return std::make_unique<RandomPolicy>();
}

std::size_t BotPolicy::Draw(std::size_t count, Draws& draws) {
    // Zero has to stop here as well, since count - 1 would wrap to the largest size_t.
    if (count <= 1) return 0;
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(draws);
}

std::size_t BotPolicy::Best(const std::vector<std::int64_t>& keys, Draws& draws) {
    std::vector<std::size_t> best;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Keys 3, 7, 7 leave the indices 1 and 2: the first 7 clears the 3, the second joins it.
        if (!best.empty() && keys[i] < keys[best.front()]) continue;
        if (!best.empty() && keys[i] > keys[best.front()]) best.clear();
        best.push_back(i);
    }
    return best.empty() ? 0 : best[Draw(best.size(), draws)];
}

std::int64_t BotPolicy::Worth(const std::optional<TurnOutcome>& outcome) {
    // Far above any score a turn makes, so that staying in the game always comes first.
    constexpr std::int64_t kSurvives = std::int64_t{1} << 40;
    // With 12 points, a lost turn is worth 12 and a survived one 2^40 + 12; a try without an
    // outcome gets -1.
    if (!outcome) return -1;
    return (outcome->gameOver ? 0 : kSurvives) + outcome->points;
}

}  // namespace brickyard
