/*
 * Copies the waiting figures into the record and to and from undo points, as three lists parallel
 * by slot.
 */
#include "games/block1010/GameState1010.h"

#include <utility>

namespace brickyard {

void GameState1010::SetFigures(const std::vector<std::int32_t>& value,
                               const std::vector<std::int32_t>& indexes,
                               const std::vector<float>& rotations) {
    figures = value;
    figureIndexes = indexes;
    figureRotations = rotations;
}

Save1010 GameState1010::MakeSave() const {
    // Follows Save1010's field order, turns before colours, unlike the parameters of SetFigures.
    return Save1010{figures, figureRotations, figureIndexes};
}

void GameState1010::ApplySave(Save1010 save) {
    figures = std::move(save.figures);
    figureRotations = std::move(save.figureRotations);
    figureIndexes = std::move(save.figureIndexes);
}

}  // namespace brickyard
