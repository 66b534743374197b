/*
 * Hands NumberScan an equality test, so value 3 leaves 2 and 4 standing.
 */
#include "framework/boosters/ClearNumber.h"

#include "framework/boosters/NumberScan.h"

namespace brickyard {

void ClearNumber::Execute(BrickField& field, std::int32_t value) {
    NumberScan::DestroyWhere(field, [value](std::int32_t number) { return number == value; });
}

}  // namespace brickyard
