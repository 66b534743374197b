#pragma once

#include <cstdint>
#include <vector>

#include "app/simulate/SimulatedGame.h"
#include "app/simulate/SimulationSettings.h"
#include "platform/Json.h"

namespace brickyard {

// The figures of a run as one JSON document: the run's settings, the prices the coins are
// for, and per game its summary with the distributions. Every figure is a plain function
// of the results, so the same games give the same document byte for byte.
class SimulationStats {
public:
    // Bars of a histogram.
    static constexpr int kBins = 20;

    // One game's summary (see the README for its members).
    static Json Summary(const SimulatedGame::Setup& setup, const std::vector<GameResult>& games);
    // Counts of values in kBins equal bins from the least value: {"min", "width", "counts"}.
    static Json Histogram(const std::vector<std::int32_t>& values);
    // The value at a share of the sorted values (nearest rank: 0.5 the lower median).
    static std::int32_t Percentile(std::vector<std::int32_t> values, double share);
    // A figure rounded to three decimals, so that the text stays short.
    static double Rounded(double value);
    // Every priced item as the report wants it.
    static Json Prices(const SimulationSettings& settings);
};

}  // namespace brickyard
