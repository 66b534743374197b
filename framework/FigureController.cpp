#include "framework/FigureController.h"

#include <algorithm>
#include <limits>

#include "framework/MoveHelper.h"
#include "platform/Affine2.h"
#include "platform/Camera.h"

namespace brickyard {

namespace {

constexpr Vec3 kFullScale{1.0f, 1.0f, 1.0f};

}  // namespace

FigureController::FigureController() {
    PointerUp.Subscribe([](FigureController&) {});
    PointerClick.Subscribe([](FigureController&) {});
}

void FigureController::Awake() {
    const RectTransform& rect = slotRect();
    offset_ = {0.0f, verticalOffset};
    cachedPosition_ = rect.anchoredPosition;
    cachedScale_ = rect.localScale;
    targetPosition_ = cachedPosition_;
}

void FigureController::Update() {
    if (Ready()) slotRect().anchoredPosition = targetPosition_ + currentOffset_;
}

void FigureController::OnPointerDown(PointerEventData& eventData) {
    if (!Ready()) return;
    slotRect().SetAsLastSibling();
    const Vec2 p = ScreenPointToAnchoredPosition(eventData.position);
    targetPosition_ = p;
    // Starts where the figure is shown at home and ends floating above the finger.
    StartGlides(cachedPosition_ - p, offset_, kFullScale);
}

void FigureController::OnDrag(PointerEventData& eventData) {
    if (!Ready()) return;
    targetPosition_ = ScreenPointToAnchoredPosition(eventData.position);
}

void FigureController::OnPointerUp(PointerEventData&) {
    if (isBlocked) return;
    // The game places the figure here and then; a placed figure is already at home.
    if (!bricks.empty()) PointerUp.Raise(*this);
    StopGlides();
    // Measured from home the figure stays where it is on screen, then glides back.
    currentOffset_ = targetPosition_ - cachedPosition_ + currentOffset_;
    targetPosition_ = cachedPosition_;
    StartGlides(currentOffset_, {0.0f, 0.0f}, cachedScale_);
}

void FigureController::OnPointerClick(PointerEventData& eventData) {
    // A release after a drag is a drop, not a tap.
    if (eventData.dragging || bricks.empty()) return;
    PointerClick.Raise(*this);
}

void FigureController::StartGlides(Vec2 from, Vec2 to, Vec3 scale) {
    const Ref<FigureController> self(this);
    moveGlide_ = StartCoroutine(MoveHelper::DoLerp(from, to, [self](Vec2 value) {
        if (self) self->currentOffset_ = value;
    }));
    scaleGlide_ = StartCoroutine(MoveHelper::DoLocalScale(slotRect(), scale));
}

void FigureController::StopGlides() {
    if (moveGlide_) StopCoroutine(*moveGlide_);
    if (scaleGlide_) StopCoroutine(*scaleGlide_);
    moveGlide_.reset();
    scaleGlide_.reset();
}

void FigureController::Rotate(float rotation) {
    slotRect().localRotation = rotation;
    for (const auto& brick : bricks) {
        if (brick) brick->rectTransform().localRotation = -rotation;
    }
}

void FigureController::ResetPosition() {
    StopGlides();
    targetPosition_ = cachedPosition_;
    currentOffset_ = {0.0f, 0.0f};
    RectTransform& rect = slotRect();
    rect.localScale = cachedScale_;
    rect.anchoredPosition = cachedPosition_;
}

Vec2 FigureController::ScreenPointToAnchoredPosition(Vec2 screenPoint) const {
    const RectTransform& rect = slotRect();
    Vec2 local = screenPoint;
    if (const RectTransform* parent = rect.parent()) {
        parent->ScreenPointToLocalPoint(screenPoint, &Camera::main(), local);
    } else {
        local = Camera::main().ScreenToWorld(screenPoint);
    }
    // The parent's local point is where the slot's pivot should go; the anchored
    // position is measured from the slot's anchor reference.
    const Vec2 anchorReference = rect.localPosition() - rect.anchoredPosition;
    const Affine2 turn = Affine2::RotateDegrees(rect.localRotation);
    float lowest = std::numeric_limits<float>::max();
    for (const auto& brick : bricks) {
        if (brick)
            lowest = std::min(lowest, turn.ApplyVector(brick->rectTransform().localPosition()).y);
    }
    if (lowest == std::numeric_limits<float>::max()) lowest = 0.0f;
    const Vec2 anchored = local - anchorReference;
    return {anchored.x, anchored.y - lowest};
}

std::vector<Brick*> FigureController::BrickPointers() const {
    std::vector<Brick*> result;
    result.reserve(bricks.size());
    for (const auto& brick : bricks) {
        if (Brick* live = brick.Get()) result.push_back(live);
    }
    return result;
}

}  // namespace brickyard
