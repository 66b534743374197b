/*
 * Moves the waiting figures' three lists in and out of the record as a set, so shapes, turns and
 * brick numbers stay in step by slot, in play and across undo points.
 */
#include "games/make10/GameStateMake10.h"

#include <utility>

namespace brickyard {

void GameStateMake10::SetFigures(const std::vector<std::int32_t>& value,
                                 const std::vector<FigureState>& indexes,
                                 const std::vector<float>& rotations) {
    figures = value;
    figureStates = indexes;
    figureRotations = rotations;
}

Make10Save GameStateMake10::MakeSave() const {
    return Make10Save{figureRotations, figures, figureStates};
}

void GameStateMake10::ApplySave(Make10Save save) {
    figureRotations = std::move(save.figureRotations);
    figures = std::move(save.figures);
    figureStates = std::move(save.figureStates);
}

}  // namespace brickyard
