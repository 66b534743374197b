/*
 * Destroys the bricks before clearing the list that reaches them, skipping null entries, and then
 * resets the figure's position.
 */
#include "framework/boosters/RemoveFigure.h"

#include "framework/FigureController.h"

namespace brickyard {

void RemoveFigure::Execute(FigureController& figureController) {
    for (const auto& brick : figureController.bricks) {
        if (brick) brick->Destroy();
    }
    figureController.bricks.clear();
    figureController.ResetPosition();
}

}  // namespace brickyard
