#include "framework/TapInputController.h"

#include "platform/GameObject.h"

namespace brickyard {

void TapInputController::MoveToColumnUnder(const PointerEventData& eventData) {
    // Between or beside the columns there is nothing to move to.
    if (GameObject* under = eventData.pointerCurrentRaycast.gameObject.Get()) {
        OnMove(under->GetSiblingIndex());
    }
}

void TapInputController::OnPointerDown(PointerEventData& eventData) {
    MoveToColumnUnder(eventData);
}

void TapInputController::OnDrag(PointerEventData& eventData) {
    MoveToColumnUnder(eventData);
}

void TapInputController::OnPointerUp(PointerEventData&) {
    OnDown();
}

}  // namespace brickyard
