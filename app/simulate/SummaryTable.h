#pragma once

#include <iosfwd>

#include "platform/Json.h"

namespace brickyard {

// A run's summary as text: one row per game, then what each booster adds.
class SummaryTable {
public:
    static void Print(const Json& run, std::ostream& out);
};

}  // namespace brickyard
