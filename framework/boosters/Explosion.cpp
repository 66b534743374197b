/*
 * Empties the listed cells through DestroyBrick; a cell listed twice is already empty the second
 * time.
 */
#include "framework/boosters/Explosion.h"

#include "framework/boosters/BoostersHelper.h"

namespace brickyard {

void Explosion::Execute(BrickField& field, const std::vector<Coords>& adjacentCoords) {
    for (const Coords c : adjacentCoords) BoostersHelper::DestroyBrick(field, c);
}

}  // namespace brickyard
