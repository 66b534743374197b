/*
 * Turns pointer events into steering commands, with isMoved carrying from drag to click whether
 * the drag has already raised one.
 */
#include "framework/PointerInputController.h"

namespace brickyard {

void PointerInputController::OnPointerDown(PointerEventData& eventData) {
    isMoved = false;
    lastMoveCallback = eventData.position;
}

void PointerInputController::OnDrag(PointerEventData& eventData) {
    const float dx = eventData.position.x - lastMoveCallback.x;
    if (dx >= moveThreshold) {
        OnRight();
    } else if (dx <= -moveThreshold) {
        OnLeft();
    } else {
        // The anchor stays put, so small movements add up: with a threshold of 80, drags of 50 and
        // then 40 pixels raise one Right at 90.
        return;
    }
    isMoved = true;
    lastMoveCallback = eventData.position;
}

void PointerInputController::OnPointerClick(PointerEventData& eventData) {
    // The drag has already steered; its release is no swipe.
    if (isMoved) return;
    const float dx = eventData.position.x - eventData.pressPosition.x;
    if (dx > swipeThreshold) {
        OnRight();
    } else if (dx < -swipeThreshold) {
        OnLeft();
    } else {
        OnDown();
    }
}

}  // namespace brickyard
