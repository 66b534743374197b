#pragma once

#include "platform/Tracked.h"
#include "platform/UiBehaviour.h"

namespace brickyard {

class Camera;

// A drawing layer. The first Canvas on the way down from a root is a screen layer (a
// root canvas is stretched over the screen); a Canvas below it forms a layer of its own
// only with `overrideSorting`, otherwise its graphics stay in the enclosing layer.
// Layers are drawn in ascending `sortingOrder`, ties in hierarchy order. Disabling the
// component hides everything under it.
class Canvas final : public UiBehaviour {
public:
    Canvas() : UiBehaviour(Role::Canvas) {}

    // Tracked: hit tests keep their layers until one of them changes.
    Tracked<bool> overrideSorting{false};
    Tracked<int> sortingOrder{0};
    // The camera the layer is drawn with; the screen is always drawn through the main
    // camera, so this is kept for the components that assign it.
    const Camera* worldCamera = nullptr;

    bool isRootCanvas() const;

protected:
    void Awake() override;
};

}  // namespace brickyard
