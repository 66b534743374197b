#include "framework/FigureController.h"

namespace brickyard {

void FigureController::OnPointerDown(PointerEventData& eventData) {
    if (!Ready()) return;
    slotRect().SetAsLastSibling();
    follow_.Lift(ScreenPointToAnchoredPosition(eventData.position));
}

void FigureController::OnPointerUp(PointerEventData&) {
    if (isBlocked) return;
    // The game places the figure here and then; a placed figure is already at home.
    if (!bricks.empty()) PointerUp.Raise(*this);
    follow_.GlideHome();
}

void FigureController::OnPointerClick(PointerEventData& eventData) {
    // A release after a drag is a drop, not a tap.
    if (eventData.dragging || bricks.empty()) return;
    PointerClick.Raise(*this);
}

void FigureController::Rotate(float rotation) {
    slotRect().localRotation = rotation;
    for (const auto& brick : bricks) {
        if (brick) brick->rectTransform().localRotation = -rotation;
    }
}

void FigureController::ResetPosition() {
    follow_.PutHome();
}

}  // namespace brickyard
