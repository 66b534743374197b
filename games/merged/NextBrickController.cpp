#include "games/merged/NextBrickController.h"

#include <cmath>
#include <utility>

#include "framework/MoveHelper.h"

namespace brickyard {

namespace {

constexpr float kQuarterTurn = 90.0f;

// The same turn, as 0 up to (not including) 360 degrees.
float Normalized(float degrees) {
    const float turned = std::fmod(degrees, 360.0f);
    return turned < 0.0f ? turned + 360.0f : turned;
}

}  // namespace

void NextBrickController::Awake() {
    CarriedGroup::Awake();
    cachedRotation_ = Normalized(areaRect().localRotation);
    bricksCachedRotation_ = 0.0f;
}

void NextBrickController::OnPointerDown(PointerEventData&) {
    tapReported_ = false;
    // A press turns the group on release unless it becomes a drag first.
    isRotating = !isBlocked;
}

void NextBrickController::OnBeginDrag(PointerEventData& eventData) {
    if (isBlocked) return;
    isRotating = false;
    follow_.StopGlides();
    follow_.Lift(ScreenPointToAnchoredPosition(eventData.position));
}

void NextBrickController::OnPointerUp(PointerEventData& eventData) {
    if (isBlocked) return;
    releasePoint_ = eventData.position;
    if (!bricks.empty()) {
        if (isRotating) {
            // A tap. One during a turn is ignored, as the group is not where it will be.
            if (!isAnimating) {
                DoRotate();
                tapReported_ = true;
                PointerClick.Raise(*this);
            }
            return;
        }
        // The game drops the group here and then; a dropped group leaves the area empty.
        PointerUp.Raise(*this);
    }
    // A turn that is running goes on: stopping it half way would leave the group askew.
    follow_.GlideHome();
    isRotating = false;
}

void NextBrickController::OnPointerClick(PointerEventData& eventData) {
    // The release has reported this tap already, and a release after a drag is a drop.
    if (std::exchange(tapReported_, false) || eventData.dragging || bricks.empty()) return;
    PointerClick.Raise(*this);
}

std::int32_t NextBrickController::QuarterTurns() const {
    const auto quarters =
        static_cast<std::int32_t>(std::lround((360.0f - cachedRotation_) / kQuarterTurn));
    return quarters % 4;
}

void NextBrickController::DoRotate() {
    isAnimating = true;
    cachedRotation_ = Normalized(areaRect().localRotation - kQuarterTurn);
    const MergedBrick* first = bricks.empty() ? nullptr : bricks.front().Get();
    bricksCachedRotation_ =
        Normalized((first ? first->rectTransform().localRotation.get() : 0.0f) + kQuarterTurn);
    for (const auto& brick : bricks) {
        if (MergedBrick* live = brick.Get()) live->DoRotate(bricksCachedRotation_);
    }
    const Ref<NextBrickController> self(this);
    StartCoroutine(MoveHelper::DoRotation(areaRect(), cachedRotation_, [self] {
        if (!self) return;
        self->isAnimating = false;
        self->isRotating = false;
    }));
}

void NextBrickController::ResetPosition() {
    follow_.PutHome();
    // A turn stopped here must not leave the group unable to turn again.
    StopAllCoroutines();
    isAnimating = false;
    isRotating = false;
    cachedRotation_ = 0.0f;
    areaRect().localRotation = 0.0f;
}

void NextBrickController::ResetBricksRotation() {
    bricksCachedRotation_ = 0.0f;
    for (const auto& brick : bricks) {
        if (MergedBrick* live = brick.Get()) live->rectTransform().localRotation = 0.0f;
    }
}
}  // namespace brickyard
