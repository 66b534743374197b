/*
 * Lets the player carry the waiting set and reports where it was let go. A press glides it to the
 * finger, dragging places it directly, and a release raises PointerUp and then glides it home. The
 * listener reads DropPosition during that event, the only time it reflects the release.
 */
#include "games/rings/NextRingController.h"

#include "framework/DragFollow.h"
#include "framework/MoveHelper.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {

NextRingController::NextRingController() {
    PointerUp.Subscribe([](NextRingController&) {});
    PointerDown.Subscribe([](NextRingController&) {});
}

void NextRingController::Start() {
    cachedPosition_ = transform().anchoredPosition;
}

void NextRingController::Init(const Template& ringPrefab) {
    auto& cell = brickyard::Instantiate<RingsController>(ringPrefab, &gameObject());
    RectTransform& rect = cell.rectTransform();
    rect.SetAnchors({0.5f, 0.5f});
    rect.anchoredPosition = {0.0f, 0.0f};
    ringsController = cell;
}

void NextRingController::SetState(std::int32_t index, std::int32_t value) {
    if (RingsController* cell = ringsController.Get()) cell->Merge(index, value);
}

RingCell NextRingController::States() const {
    const RingsController* cell = ringsController.Get();
    return cell ? cell->ringStates : RingsRules::kEmptyCell;
}

void NextRingController::Clear() {
    Destroy(gameObject());
}

Vec2 NextRingController::ScreenPointToAnchoredPosition(Vec2 screenPoint) const {
    return DragFollow::PivotAt(transform(), screenPoint) + Vec2{0.0f, verticalOffset};
}

Vec2 NextRingController::CarriedPosition(Vec2 screenPoint) const {
    const RectTransform& rect = transform();
    // localPosition minus anchoredPosition is the fixed offset of the anchor, so the target is
    // found without moving the set. With localPosition (0, -200), anchoredPosition (0, 0) and a
    // wanted (30, 50), the result is (30, -150).
    const Vec2 local =
        rect.localPosition() - rect.anchoredPosition + ScreenPointToAnchoredPosition(screenPoint);
    const RectTransform* parent = rect.parent();
    return parent ? parent->LocalToWorld().Apply(local) : local;
}

std::optional<Vec2> NextRingController::DropPosition() const {
    if (!carried_) return std::nullopt;
    return CarriedPosition(released_);
}

void NextRingController::OnPointerDown(PointerEventData& eventData) {
    carried_ = false;
    PointerDown.Raise(*this);
    GlideTo(ScreenPointToAnchoredPosition(eventData.position));
}

void NextRingController::OnDrag(PointerEventData& eventData) {
    // From the first movement on, the set follows the finger itself.
    StopGlide();
    carried_ = true;
    transform().anchoredPosition = ScreenPointToAnchoredPosition(eventData.position);
}

void NextRingController::OnPointerUp(PointerEventData& eventData) {
    // Set before the event, because the handler's DropPosition uses it; carried_ is likewise
    // cleared only afterwards.
    released_ = eventData.position;
    PointerUp.Raise(*this);
    carried_ = false;
    GlideTo(cachedPosition_);
}

void NextRingController::GlideTo(Vec2 target) {
    // One glide at a time, or two routines would pull the set towards different targets.
    StopGlide();
    glide_ = StartCoroutine(MoveHelper::DoLocalMove(transform(), target));
}

void NextRingController::StopGlide() {
    if (glide_) StopCoroutine(*glide_);
    glide_.reset();
}

}  // namespace brickyard
