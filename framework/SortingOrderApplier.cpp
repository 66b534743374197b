#include "framework/SortingOrderApplier.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace brickyard {

void SortingOrderApplier::Awake() {
    // An object set up with its own layer keeps it under this component's care.
    canvas = gameObject().GetComponent<Canvas>();
    raycaster = gameObject().GetComponent<GraphicRaycaster>();
}

void SortingOrderApplier::SetSortingOrder(int order) {
    if (!canvas) canvas = gameObject().AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
    if (!raycaster) raycaster = gameObject().AddComponent<GraphicRaycaster>();
}

void SortingOrderApplier::Hide() {
    // Forgotten at once: a lift later in this frame must not reuse what is going away.
    if (GraphicRaycaster* receiver = raycaster.Get()) brickyard::Destroy(*receiver);
    if (Canvas* layer = canvas.Get()) brickyard::Destroy(*layer);
    raycaster.Reset();
    canvas.Reset();
}

}  // namespace brickyard
