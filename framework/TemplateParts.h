#pragma once

#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/Vec2.h"

namespace brickyard {

class FigureController;
class GameObject;
class RectTransform;

// The small steps every game's template takes when it builds its objects.
class TemplateParts {
public:
    // A new child object of `parent`, in its scene.
    static GameObject& Child(GameObject& parent, const std::string& name);
    // Centres the rectangle on `at` within its parent, at `size`.
    static void Centre(RectTransform& rect, Vec2 at, Vec2 size);
    // The figure slots of a block game under `parent`, named "0", "1", ...: one centred
    // on each place, `size` to a side at full scale, resting at `homeScale`.
    static std::vector<Ref<FigureController>> AddFigureSlots(GameObject& parent,
                                                             const std::vector<Vec2>& places,
                                                             float size, float homeScale,
                                                             float verticalOffset);
};

}  // namespace brickyard
