/*
 * Reduces the results of one setup's games to a JSON summary, and separately lists the priced
 * items of the settings. Column pulls one field out of each game, and Mean, Percentile and
 * Histogram reduce that list to figures. Means and shares are rounded to keep the text short. An
 * empty list of games yields zeros and empty counts instead of a division by zero.
 */
#include "app/simulate/SimulationStats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace brickyard {
namespace {

template <class Field>
std::vector<std::int32_t> Column(const std::vector<GameResult>& games, Field field) {
    std::vector<std::int32_t> values;
    values.reserve(games.size());
    for (const GameResult& game : games) values.push_back(field(game));
    return values;
}

double Mean(const std::vector<std::int32_t>& values) {
    if (values.empty()) return 0;
    // The 64-bit start value makes accumulate add in 64 bits, since the total of many scores may
    // not fit in 32.
    const std::int64_t sum = std::accumulate(values.begin(), values.end(), std::int64_t{0});
    return SimulationStats::Rounded(static_cast<double>(sum) / static_cast<double>(values.size()));
}

// takenPerGame averages over all games, turnsBought over the rescued ones only. If 2 of 4 games
// were rescued, with 6 and 10 turns bought, savedShare is 0.5 and turnsBought is 8.
Json LastChanceSummary(const std::vector<GameResult>& games) {
    std::vector<std::int32_t> bought;
    for (const GameResult& game : games) {
        if (game.Rescued()) bought.push_back(game.turnsBought);
    }
    const double share =
        games.empty() ? 0 : static_cast<double>(bought.size()) / static_cast<double>(games.size());
    return {
        {"takenPerGame", Mean(Column(games, [](const GameResult& g) { return g.lastChances; }))},
        {"savedShare", SimulationStats::Rounded(share)},
        {"turnsBought", Mean(bought)}};
}

// The per-booster lists of a result are indexed by the booster's place in the setup's configs, so
// `games` must come from this same setup.
Json BoosterSummary(const SimulatedGame::Setup& setup, const std::vector<GameResult>& games) {
    Json boosters = Json::array();
    const auto& configs = setup.settings->preset.BoosterConfigs();
    for (std::size_t i = 0; i < configs.size(); ++i) {
        const auto uses = Column(games, [&](const GameResult& g) { return g.boosterUses[i]; });
        const auto bought = Column(games, [&](const GameResult& g) { return g.boostersBought[i]; });
        Json booster = {{"booster", configs[i].boosterName},
                        {"usesPerGame", Mean(uses)},
                        {"boughtPerGame", Mean(bought)}};
        // Left out without boosters, and SummaryTable skips entries that lack it. A game scoring
        // 120 with only this booster and 100 without any adds 20; the mean can be negative.
        if (setup.boosters != BoosterMode::None) {
            booster["scoreAdded"] = Mean(Column(
                games, [&](const GameResult& g) { return g.scoreWithOnly[i] - g.scoreWithout; }));
        }
        boosters.push_back(std::move(booster));
    }
    return boosters;
}

}  // namespace

// 2.34567 becomes 2345.67, then 2346, then 2.346.
double SimulationStats::Rounded(double value) {
    return std::round(value * 1000.0) / 1000.0;
}

// Takes its own copy to sort. For 5 values a share of 0.5 gives rank ceil(2.5) = 3, the third
// value; for 4 values it gives the second. The clamp makes a share of 0 return the least value.
std::int32_t SimulationStats::Percentile(std::vector<std::int32_t> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank =
        static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// The width is a whole number, rounded up so that kBins bars always suffice; there may be fewer.
// Values from 0 to 44 span 45, giving width (45 + 19) / 20 = 3 and 15 bars, with 44 in the last.
Json SimulationStats::Histogram(const std::vector<std::int32_t>& values) {
    if (values.empty()) return {{"min", 0}, {"width", 1}, {"counts", Json::array()}};
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    const std::int64_t span = std::int64_t{*most} - *least + 1;
    const std::int64_t width = std::max<std::int64_t>(1, (span + kBins - 1) / kBins);
    std::vector<std::int64_t> counts(static_cast<std::size_t>((span + width - 1) / width), 0);
    for (const std::int32_t value : values)
        ++counts[static_cast<std::size_t>((value - *least) / width)];
    return {{"min", *least}, {"width", width}, {"counts", counts}};
}

Json SimulationStats::Summary(const SimulatedGame::Setup& setup,
                              const std::vector<GameResult>& games) {
    const auto scores = Column(games, [](const GameResult& g) { return g.score; });
    const auto turns = Column(games, [](const GameResult& g) { return g.turns; });
    const auto coins = Column(games, [](const GameResult& g) { return g.coins; });
    // One or zero per game, so that the sum below counts the capped games.
    const auto capped = Column(games, [](const GameResult& g) { return g.capped ? 1 : 0; });
    return {
        {"game", setup.gameId},
        {"games", games.size()},
        {"turnsPerGame", Mean(turns)},
        {"scoreMedian", Percentile(scores, 0.5)},
        {"scoreP90", Percentile(scores, 0.9)},
        {"best", scores.empty() ? 0 : *std::max_element(scores.begin(), scores.end())},
        {"coinsPerGame", Mean(coins)},
        {"cappedGames", std::accumulate(capped.begin(), capped.end(), std::int64_t{0})},
        {"lastChance", LastChanceSummary(games)},
        {"boosters", BoosterSummary(setup, games)},
        {"histograms",
         {{"score", Histogram(scores)}, {"turns", Histogram(turns)}, {"coins", Histogram(coins)}}}};
}

Json SimulationStats::Prices(const SimulationSettings& settings) {
    Json prices = Json::array();
    for (const SimulationSettings::PricedItem& item : settings.Prices()) {
        Json price = {{"item", item.item},
                      {"kind", item.kind},
                      {"paidIn", item.price.type == PriceType::Ads ? "ads" : "coins"},
                      {"value", item.price.value}};
        // ReadTree sets a game only for themes, so other items have no such member.
        if (!item.game.empty()) price["game"] = item.game;
        prices.push_back(std::move(price));
    }
    return prices;
}

}  // namespace brickyard
