#pragma once

#include "platform/Vec2.h"

namespace brickyard {

class GameObject;

// What every game's template builds first: the root is a drawing layer of its own that
// takes taps, stretched over the game area, and holds "Board", the object the selector
// sizes with the triggers "Big", "Middle" and "Small" (its Animator).
class GameRoot {
public:
    // The area the screen gives every game (between its header and its booster row); the
    // games' authored layouts keep to it.
    static constexpr Vec2 kAreaSize{720.0f, 870.0f};

    // Sets up the root and returns its new "Board" child.
    static GameObject& Compose(GameObject& root);
};

}  // namespace brickyard
