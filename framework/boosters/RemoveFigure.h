#pragma once

namespace brickyard {

class FigureController;

// Throws a waiting figure away: its bricks go and the slot returns home. Dealing a new
// figure is the game's business (OnFigureRemoved).
class RemoveFigure {
public:
    static void Execute(FigureController& figureController);
};

}  // namespace brickyard
