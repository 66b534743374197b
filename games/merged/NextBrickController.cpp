#include "games/merged/NextBrickController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "framework/MoveHelper.h"
#include "platform/Affine2.h"
#include "platform/Camera.h"

namespace brickyard {

namespace {

constexpr Vec3 kFullScale{1.0f, 1.0f, 1.0f};
constexpr float kQuarterTurn = 90.0f;

// The same turn, as 0 up to (not including) 360 degrees.
float Normalized(float degrees) {
    const float turned = std::fmod(degrees, 360.0f);
    return turned < 0.0f ? turned + 360.0f : turned;
}

}  // namespace

NextBrickController::NextBrickController() {
    PointerClick.Subscribe([](NextBrickController&) {});
    PointerUp.Subscribe([](NextBrickController&) {});
}

void NextBrickController::Awake() {
    const RectTransform& rect = areaRect();
    offset_ = {0.0f, verticalOffset};
    cachedPosition_ = rect.anchoredPosition;
    cachedScale_ = rect.localScale;
    cachedRotation_ = Normalized(rect.localRotation);
    bricksCachedRotation_ = 0.0f;
    targetPosition_ = cachedPosition_;
}

void NextBrickController::Update() {
    if (Ready()) areaRect().anchoredPosition = targetPosition_ + currentOffset_;
}

void NextBrickController::OnPointerDown(PointerEventData&) {
    tapReported_ = false;
    // A press turns the group on release unless it becomes a drag first.
    isRotating = !isBlocked;
}

void NextBrickController::OnBeginDrag(PointerEventData& eventData) {
    if (isBlocked) return;
    isRotating = false;
    targetPosition_ = ScreenPointToAnchoredPosition(eventData.position);
    // Starts where the group is shown at home and ends floating above the finger.
    StartGlides(cachedPosition_ - targetPosition_, offset_, kFullScale);
}

void NextBrickController::OnDrag(PointerEventData& eventData) {
    if (Ready()) targetPosition_ = ScreenPointToAnchoredPosition(eventData.position);
}

void NextBrickController::OnPointerUp(PointerEventData&) {
    if (isBlocked) return;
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
    // Measured from home the group stays where it is on screen, then glides back. A
    // turn that is running goes on: stopping it half way would leave the group askew.
    currentOffset_ = targetPosition_ - cachedPosition_ + currentOffset_;
    targetPosition_ = cachedPosition_;
    StartGlides(currentOffset_, {0.0f, 0.0f}, cachedScale_);
    isRotating = false;
}

void NextBrickController::OnPointerClick(PointerEventData& eventData) {
    // The release has reported this tap already, and a release after a drag is a drop.
    if (std::exchange(tapReported_, false) || eventData.dragging || bricks.empty()) return;
    PointerClick.Raise(*this);
}

void NextBrickController::StartGlides(Vec2 from, Vec2 to, Vec3 scale) {
    if (moveGlide_) StopCoroutine(*moveGlide_);
    if (scaleGlide_) StopCoroutine(*scaleGlide_);
    const Ref<NextBrickController> self(this);
    moveGlide_ = StartCoroutine(MoveHelper::DoLerp(from, to, [self](Vec2 value) {
        if (self) self->currentOffset_ = value;
    }));
    scaleGlide_ = StartCoroutine(MoveHelper::DoLocalScale(areaRect(), scale));
}

void NextBrickController::DoRotate() {
    isAnimating = true;
    cachedRotation_ = Normalized(areaRect().localRotation - kQuarterTurn);
    const MergedBrick* first = bricks.empty() ? nullptr : bricks.front().Get();
    bricksCachedRotation_ =
        Normalized((first ? first->rectTransform().localRotation : 0.0f) + kQuarterTurn);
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
    // A turn stopped here must not leave the group unable to turn again.
    StopAllCoroutines();
    moveGlide_.reset();
    scaleGlide_.reset();
    isAnimating = false;
    isRotating = false;
    cachedRotation_ = 0.0f;
    targetPosition_ = cachedPosition_;
    currentOffset_ = {0.0f, 0.0f};
    RectTransform& rect = areaRect();
    rect.anchoredPosition = cachedPosition_;
    rect.localScale = cachedScale_;
    rect.localRotation = 0.0f;
}

void NextBrickController::ResetBricksRotation() {
    bricksCachedRotation_ = 0.0f;
    for (const auto& brick : bricks) {
        if (MergedBrick* live = brick.Get()) live->rectTransform().localRotation = 0.0f;
    }
}

Vec2 NextBrickController::ScreenPointToAnchoredPosition(Vec2 screenPoint) const {
    const RectTransform& rect = areaRect();
    Vec2 local = screenPoint;
    if (const RectTransform* parent = rect.parent()) {
        parent->ScreenPointToLocalPoint(screenPoint, &Camera::main(), local);
    } else {
        local = Camera::main().ScreenToWorld(screenPoint);
    }
    // The parent's local point is where the area's pivot should go; the anchored
    // position is measured from the area's anchor reference.
    const Vec2 anchorReference = rect.localPosition() - rect.anchoredPosition;
    const Affine2 turn = Affine2::RotateDegrees(rect.localRotation);
    float lowest = std::numeric_limits<float>::max();
    for (const auto& brick : bricks) {
        if (brick) {
            lowest = std::min(lowest, turn.ApplyVector(brick->rectTransform().localPosition()).y);
        }
    }
    if (lowest == std::numeric_limits<float>::max()) lowest = 0.0f;
    const Vec2 anchored = local - anchorReference;
    return {anchored.x, anchored.y - lowest};
}

std::vector<Brick*> NextBrickController::BrickPointers() const {
    std::vector<Brick*> result;
    result.reserve(bricks.size());
    for (const auto& brick : bricks) {
        if (Brick* live = brick.Get()) result.push_back(live);
    }
    return result;
}

}  // namespace brickyard
