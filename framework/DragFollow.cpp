/*
 * Moves a rectangle as the sum of two parts: a target, which jumps with the finger, and an offset,
 * which a coroutine eases. Lift and GlideHome set both so that the sum does not jump at the
 * switch, and Follow writes it to the rectangle. Scale glides separately, straight on the
 * rectangle. CacheHome has to run first, because the glides start from or end at the home it
 * stores.
 */
#include "framework/DragFollow.h"

#include <algorithm>
#include <limits>

#include "framework/Brick.h"
#include "framework/MoveHelper.h"
#include "platform/Affine2.h"
#include "platform/Camera.h"
#include "platform/RectTransform.h"

namespace brickyard {

namespace {

constexpr Vec3 kFullScale{1.0f, 1.0f, 1.0f};

}  // namespace

void DragFollow::CacheHome(float verticalOffset) {
    offset_ = {0.0f, verticalOffset};
    cachedPosition_ = rect().anchoredPosition;
    cachedScale_ = rect().localScale;
    targetPosition_ = cachedPosition_;
}

void DragFollow::Follow() const {
    rect().anchoredPosition = targetPosition_ + currentOffset_;
}

void DragFollow::Lift(Vec2 target) {
    targetPosition_ = target;
    // Starts where the group is shown at home and ends floating above the finger.
    StartGlides(cachedPosition_ - target, offset_, kFullScale);
}

void DragFollow::GlideHome() {
    StopGlides();
    // Keeps target plus offset unchanged while the target switches to home, so it has to run
    // before the target is overwritten. With home (0, -300), target (50, 100) and offset (0, 40),
    // the offset becomes (50, 440) and the sum stays (50, 140).
    currentOffset_ = targetPosition_ - cachedPosition_ + currentOffset_;
    targetPosition_ = cachedPosition_;
    StartGlides(currentOffset_, {0.0f, 0.0f}, cachedScale_);
}

void DragFollow::StartGlides(Vec2 from, Vec2 to, Vec3 scale) {
    // The owner outlives its own routines, and this is part of the owner.
    const Ref<Component> owner(&owner_);
    moveGlide_ = owner_.StartCoroutine(MoveHelper::DoLerp(from, to, [owner, this](Vec2 value) {
        if (owner) currentOffset_ = value;
    }));
    scaleGlide_ = owner_.StartCoroutine(MoveHelper::DoLocalScale(rect(), scale));
}

void DragFollow::StopGlides() {
    if (moveGlide_) owner_.StopCoroutine(*moveGlide_);
    if (scaleGlide_) owner_.StopCoroutine(*scaleGlide_);
    moveGlide_.reset();
    scaleGlide_.reset();
}

void DragFollow::PutHome() {
    StopGlides();
    targetPosition_ = cachedPosition_;
    currentOffset_ = {0.0f, 0.0f};
    rect().localScale = cachedScale_;
    // Set directly, because a group whose bricks were taken is no longer ready and its Update
    // stops calling Follow.
    rect().anchoredPosition = cachedPosition_;
}

Vec2 DragFollow::ScreenPointToAnchoredPosition(Vec2 screenPoint,
                                               const std::vector<Brick*>& bricks) const {
    const RectTransform& area = rect();
    const Affine2 turn = Affine2::RotateDegrees(area.localRotation);
    float lowest = std::numeric_limits<float>::max();
    for (const Brick* brick : bricks) {
        lowest = std::min(lowest, turn.ApplyVector(brick->rectTransform().localPosition()).y);
    }
    // No bricks means no lowering. Otherwise, with the lowest brick at -72, an anchored y of 200
    // becomes 272, which brings that brick back to 200.
    if (lowest == std::numeric_limits<float>::max()) lowest = 0.0f;
    const Vec2 anchored = PivotAt(area, screenPoint);
    return {anchored.x, anchored.y - lowest};
}

Vec2 DragFollow::PivotAt(const RectTransform& rect, Vec2 screenPoint) {
    Vec2 local = screenPoint;
    if (const RectTransform* parent = rect.parent()) {
        parent->ScreenPointToLocalPoint(screenPoint, &Camera::main(), local);
    } else {
        local = Camera::main().ScreenToWorld(screenPoint);
    }
    // The parent's local point is where the pivot should go; the anchored position is
    // measured from the anchor reference.
    const Vec2 anchorReference = rect.localPosition() - rect.anchoredPosition;
    return local - anchorReference;
}

}  // namespace brickyard
