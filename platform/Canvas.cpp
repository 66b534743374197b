#include "platform/Canvas.h"

#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace brickyard {

bool Canvas::isRootCanvas() const {
    for (const GameObject* up = gameObject().parent(); up; up = up->parent()) {
        if (up->GetComponent<Canvas>()) return false;
    }
    return true;
}

void Canvas::Awake() {
    // A screen layer at the root is driven to the screen's size, as the engine does.
    if (!gameObject().parent()) transform().Stretch();
}

}  // namespace brickyard
