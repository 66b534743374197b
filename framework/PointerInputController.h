#pragma once

#include "framework/InputController.h"
#include "platform/PointerHandlers.h"
#include "platform/Vec2.h"

namespace brickyard {

// Steers with one finger: a drag raises Left or Right for every moveThreshold pixels
// travelled since the last command; a release without such a command is a swipe (past
// swipeThreshold pixels from the press) or, otherwise, a tap that raises Down.
class PointerInputController : public InputController,
                               public IPointerDownHandler,
                               public IPointerClickHandler,
                               public IDragHandler {
public:
    float swipeThreshold = 20.0f;
    float moveThreshold = 80.0f;
    // The pointer's position at the last command the drag raised (or at the press).
    Vec2 lastMoveCallback;
    bool isMoved = false;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace brickyard
