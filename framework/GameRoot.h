#pragma once

namespace brickyard {

class GameObject;

// What every game's template builds first: the root is a drawing layer of its own that
// takes taps, stretched over the game area, and holds "Board", the object the selector
// sizes with the triggers "Big", "Middle" and "Small" (its Animator).
class GameRoot {
public:
    // Sets up the root and returns its new "Board" child.
    static GameObject& Compose(GameObject& root);
};

}  // namespace brickyard
