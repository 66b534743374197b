#pragma once

#include <string>

#include "platform/Vec2.h"

namespace brickyard {

class GameObject;
class RectTransform;

// The small steps every game's template takes when it builds its objects.
class TemplateParts {
public:
    // A new child object of `parent`, in its scene.
    static GameObject& Child(GameObject& parent, const std::string& name);
    // Centres the rectangle on `at` within its parent, at `size`.
    static void Centre(RectTransform& rect, Vec2 at, Vec2 size);
};

}  // namespace brickyard
