#pragma once

namespace brickyard {

class NextBrickController;

// Throws the merged game's waiting group away: its bricks go and the area returns home.
// The new group is the model's to deal; the game shows it.
class RemoveFigureMerged {
public:
    static void Execute(NextBrickController& nextBrick);
};

}  // namespace brickyard
