#pragma once

namespace brickyard {

class NextRingController;

// Throws the waiting ring set away; dealing a new one is the game's business.
class RemoveFigureRings {
public:
    static void Execute(NextRingController& nextRing);
};

}  // namespace brickyard
