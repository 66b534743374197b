/*
 * Turns the bot and booster enums into lower-case words; each switch names every enumerator and
 * has no default, so the return after it is reached only by a value outside the enum.
 */
#include "app/simulate/SimulateOptions.h"

namespace brickyard {

const char* SimulateOptions::Name(BotKind kind) {
    switch (kind) {
        case BotKind::Random:
            return "random";
        case BotKind::Greedy:
            return "greedy";
        case BotKind::Lookahead:
            return "lookahead";
    }
    return "random";
}

const char* SimulateOptions::Name(BoosterMode mode) {
    switch (mode) {
        case BoosterMode::None:
            return "none";
        case BoosterMode::Start:
            return "start";
        case BoosterMode::All:
            return "all";
    }
    return "none";
}

}  // namespace brickyard
