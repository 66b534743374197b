#pragma once

namespace brickyard {

class NextBrickController;

// Throws the merged game's waiting group away: its bricks go and the area returns home.
// Dealing a new group is the game's business (OnFigureRemoved).
class RemoveFigureMerged {
public:
    static void Execute(NextBrickController& nextBrick);
};

}  // namespace brickyard
