#pragma once

#include "platform/DrawList.h"
#include "platform/Vec2.h"

namespace brickyard {

class Graphic;
class Scene;

// Turns the scene into the frame's back-to-front list of primitives, in the order
// UiDrawOrder defines; the background is the main camera's.
class DrawListBuilder {
public:
    static DrawList Build(const Scene& scene);
    // The graphic a tap at this screen point reaches (through the main camera), or null.
    static const Graphic* HitTest(const Scene& scene, Vec2 screenPoint);
};

}  // namespace brickyard
