#pragma once

#include <string>
#include <vector>

#include "platform/Json.h"

namespace brickyard {

// One self-contained HTML page of a run's plots, or of several runs side by side: inline
// SVG drawn here, no script and nothing fetched. Every plot is a <figure> whose data-plot
// names it ("score", "turns", "afford", "lastChance", "boosters") and whose data-game names
// its game.
class SimulationReport {
public:
    // `runs` as SimulationStats documents, `labels` naming each (a file name).
    static std::string Html(const std::vector<Json>& runs, const std::vector<std::string>& labels);
    // Text made safe inside HTML.
    static std::string Escaped(const std::string& text);
};

}  // namespace brickyard
