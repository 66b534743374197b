/*
 * Passes the cell on to DestroyBrick, so an empty cell changes nothing.
 */
#include "framework/boosters/ClearBrick.h"

#include "framework/boosters/BoostersHelper.h"

namespace brickyard {

void ClearBrick::Execute(BrickField& field, Coords coords) { BoostersHelper::DestroyBrick(field, coords); }

}  // namespace brickyard
