#pragma once

#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/GraphicRaycaster.h"
#include "platform/Ref.h"

namespace brickyard {

// Lifts its object above the drawing order of its parent (the booster blocker, say) with
// a drawing layer of its own that takes taps, and lowers it again.
class SortingOrderApplier : public Component {
public:
    Ref<Canvas> canvas;
    Ref<GraphicRaycaster> raycaster;

    // Draws the object, and lets it take taps, in its own layer at `order`. A layer this
    // component already holds is reused, so a second lift only changes the order.
    void SetSortingOrder(int order);
    // Removes the tap receiver and then the layer at the end of the frame; the object
    // draws in its parent's order again.
    void Hide();

protected:
    void Awake() override;
};

}  // namespace brickyard
