#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/Affine2.h"
#include "platform/Color.h"
#include "platform/DrawList.h"
#include "platform/Vec2.h"

namespace brickyard {

class Graphic;
class Scene;

// One graphic as the screen shows it.
struct UiElement {
    const Graphic* graphic = nullptr;
    Affine2 world;  // the graphic's rectangle space to world, animation pose included
    Vec2 rectMin;   // the rectangle in that space
    Vec2 size;
    Color color;                     // display colour, every fade and tint applied
    std::optional<ScreenRect> clip;  // the intersection of the enclosing masks
    bool raycastable = false;        // takes taps when it is under the pointer

    bool Contains(Vec2 worldPoint) const;
};

// The one definition of what is drawn over what, shared by drawing and tap routing so
// that the graphic drawn on top is always the one that gets the tap.
//
// Layers: the first enabled Canvas on the way down from a root opens a screen layer; a
// Canvas with overrideSorting below it opens a layer of its own. Layers are drawn in
// ascending sortingOrder, ties in hierarchy order of their canvases. Inside a layer,
// graphics are drawn in hierarchy pre-order (an object before its children, children in
// sibling order). Graphics under no Canvas, inactive objects, disabled graphics and
// everything under a disabled Canvas are not drawn.
//
// Taps: a graphic is hit-testable when it is a raycastTarget, no CanvasGroup above it
// blocks raycasts, and the Canvas that opened its layer has an enabled GraphicRaycaster
// on its object. The topmost hit-testable graphic under the point, in the order above,
// takes the tap.
//
// The tree is walked once, with each object's placement derived from its parent's. A
// hit test keeps the raycast targets of its last walk and walks again only once
// LayoutRevision has moved, which every change such a walk could see moves.
class UiDrawOrder {
public:
    // Every drawn graphic, back to front.
    static std::vector<UiElement> Collect(const Scene& scene);
    // The same without a copy: each element is handed to `visit`, back to front.
    static void ForEach(const Scene& scene, const std::function<void(const UiElement&)>& visit);
    // The topmost hit-testable graphic at a world point: the last hit in Collect's order.
    static const Graphic* Raycast(const Scene& scene, Vec2 worldPoint);
    // The same answer from a walk of the whole tree, keeping nothing.
    static const Graphic* RaycastWalk(const Scene& scene, Vec2 worldPoint);
};

}  // namespace brickyard
