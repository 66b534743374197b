#pragma once

#include <iosfwd>
#include <vector>

#include "app/simulate/SimulateOptions.h"
#include "framework/GameEntry.h"

namespace brickyard {

// `brickyard simulate`: plays many games of each chosen game on its model with a bot,
// prints the summary table, and writes the JSON figures and the HTML report when asked;
// or puts two JSON runs side by side in a report; or prints one game's driver script.
class SimulateCommand {
public:
    // Exit codes beside 0: a file that cannot be read or written, or a model that fails.
    static constexpr int kFailed = 1;
    // A request that cannot be run: an unknown game or setting, a value of the wrong type.
    static constexpr int kUsage = 2;

    // Plays the games of `entries` that make a model; tables and scripts go to `out`,
    // errors and the progress bar to `err`.
    static int Run(const SimulateOptions& options, const std::vector<GameEntry>& entries,
                   std::ostream& out, std::ostream& err);
};

}  // namespace brickyard
