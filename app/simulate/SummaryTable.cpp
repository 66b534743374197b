/*
 * Prints a run's JSON document as aligned text: a row per game, then a second table of what
 * boosters add. Every line goes through Row, whose fixed widths keep headings above their figures.
 * The members read here must exist with the types that SimulationStats::Summary writes.
 */
#include "app/simulate/SummaryTable.h"

#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace brickyard {
namespace {

// Formats in a stream of its own, so the fixed notation and precision do not stick to the caller's
// stream.
std::string Fixed(double value, int decimals = 1) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

// The leading `names` columns are names, left aligned; the rest figures, right aligned.
void Row(std::ostream& out, const std::vector<std::string>& cells, std::size_t names = 1) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i < names) {
            // setw pads but never cuts, so a name longer than its column pushes the rest of the
            // row right.
            out << std::left << std::setw(i == 0 ? 16 : 21) << cells[i];
        } else {
            out << std::right << std::setw(11) << cells[i];
        }
    }
    out << '\n';
}

}  // namespace

void SummaryTable::Print(const Json& run, std::ostream& out) {
    Row(out, {"game", "games", "turns", "score p50", "score p90", "best", "coins", "LC saved",
              "LC turns", "capped"});
    for (const Json& game : run["results"]) {
        // savedShare is a fraction, shown below as a percentage: 0.125 prints as 12.5%.
        const Json& chance = game["lastChance"];
        Row(out,
            {game["game"].get<std::string>(), std::to_string(game["games"].get<long>()),
             Fixed(game["turnsPerGame"].get<double>()),
             std::to_string(game["scoreMedian"].get<int>()),
             std::to_string(game["scoreP90"].get<int>()), std::to_string(game["best"].get<int>()),
             Fixed(game["coinsPerGame"].get<double>(), 2),
             Fixed(100.0 * chance["savedShare"].get<double>()) + "%",
             Fixed(chance["turnsBought"].get<double>()),
             std::to_string(game["cappedGames"].get<long>())});
    }
    // The heading waits for the first booster with a scoreAdded, so a run without any prints no
    // empty table.
    bool header = false;
    for (const Json& game : run["results"]) {
        for (const Json& booster : game["boosters"]) {
            if (!booster.contains("scoreAdded")) continue;
            if (!header) {
                out << '\n';
                Row(out, {"game", "booster", "uses", "bought", "adds"}, 2);
                header = true;
            }
            Row(out,
                {game["game"].get<std::string>(), booster["booster"].get<std::string>(),
                 Fixed(booster["usesPerGame"].get<double>(), 2),
                 Fixed(booster["boughtPerGame"].get<double>(), 2),
                 Fixed(booster["scoreAdded"].get<double>())},
                2);
        }
    }
}

}  // namespace brickyard
