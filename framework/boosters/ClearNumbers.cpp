/*
 * Hands NumberScan an inclusive upper bound: maxValue 4 destroys 2 and 4 but not 8.
 */
#include "framework/boosters/ClearNumbers.h"

#include "framework/boosters/NumberScan.h"

namespace brickyard {

void ClearNumbers::Execute(BrickField& field, std::int32_t maxValue) {
    NumberScan::DestroyWhere(field, [maxValue](std::int32_t number) { return number <= maxValue; });
}

}  // namespace brickyard
