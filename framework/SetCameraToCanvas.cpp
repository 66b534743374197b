#include "framework/SetCameraToCanvas.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"

namespace brickyard {

Canvas* SetCameraToCanvas::canvas() {
    if (!searched_) {
        searched_ = true;
        canvas_ = gameObject().GetComponentInChildren<Canvas>(true);
    }
    return canvas_.Get();
}

void SetCameraToCanvas::Start() {
    // A game without a layer of its own draws in the screen's, which has the camera.
    if (Canvas* layer = canvas()) layer->worldCamera = &Camera::main();
}

}  // namespace brickyard
