/*
 * Judges whether authored layout values can be played: an unusable board is reported to the
 * caller, while unusable number bounds are replaced in place.
 */
#include "games/make10/Make10Layout.h"

#include "games/make10/Make10Rules.h"
#include "platform/Log.h"

namespace brickyard {

std::string Make10Layout::Unplayable() const {
    const bool unusable = columns < 2 || rows < 2 || cellSize <= 0.0f || slots.empty();
    return unusable ? std::string("board or slots unusable") : std::string();
}

void Make10Layout::KeepBoundsPlayable(const std::string& source) {
    if (Make10Rules::BoundsHold({minValue, maxValue, maxNumber})) return;
    Log::Error(source + ": minValue " + std::to_string(minValue) + ", maxValue " +
               std::to_string(maxValue) + " and maxNumber " + std::to_string(maxNumber) +
               " leave a figure brick nothing to draw; using 1, 6 and 10");
    // The three bounds go back together, so authored and built-in ones never mix. The message
    // above spells the defaults out and has to change with them.
    const Make10Layout defaults;
    minValue = defaults.minValue;
    maxValue = defaults.maxValue;
    maxNumber = defaults.maxNumber;
}

}  // namespace brickyard
