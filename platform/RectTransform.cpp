/*
 * Turns anchors, pivot, offsets, rotation and scale into sizes, positions and matrices, and turns
 * world placements back into local values. No result is stored here: a query such as LocalToWorld
 * climbs through parent() to the root, where the logical screen stands in for a parent. PlaceIn
 * gives the same layout from a parent's figures passed in, without the climb. Changes to the tree
 * itself are handed to the GameObject.
 */
#include "platform/RectTransform.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"

namespace brickyard {

Vec2 RectTransform::ParentSize() const {
    if (const RectTransform* p = parent()) return p->Size();
    return {kScreenWidth, kScreenHeight};
}

Affine2 RectTransform::ParentToWorld() const {
    if (const RectTransform* p = parent()) return p->LocalToWorld();
    return Affine2{};
}

Vec2 RectTransform::AnchorReferenceIn(Vec2 parentSize, Vec2 parentRectMin) const {
    // The pivot picks the point between the two anchors: with anchors (0, 0) and (1, 1), pivot
    // (0.5, 0.5) and a 720 x 1280 parent whose corner is (0, 0), the reference is (360, 640).
    const Vec2 anchor = anchorMin + Vec2::Scale(anchorMax - anchorMin, pivot);
    return parentRectMin + Vec2::Scale(anchor, parentSize);
}

Vec2 RectTransform::AnchorReference() const {
    // The parent's size is laid out once: its corner follows from it.
    const RectTransform* p = parent();
    if (!p) return AnchorReferenceIn({kScreenWidth, kScreenHeight}, {0.0f, 0.0f});
    const Vec2 parentSize = p->Size();
    return AnchorReferenceIn(parentSize, p->RectMinFor(parentSize));
}

Vec2 RectTransform::SizeIn(Vec2 parentSize) const {
    // Equal anchors contribute nothing, so sizeDelta is then the whole size. With anchors 0 to 1
    // on a 720 wide parent, a sizeDelta of -40 gives 680.
    return Vec2::Scale(anchorMax - anchorMin, parentSize) + sizeDelta;
}

Vec2 RectTransform::Size() const { return SizeIn(ParentSize()); }

Vec2 RectTransform::localPosition() const { return AnchorReference() + anchoredPosition; }

void RectTransform::SetLocalPosition(Vec2 local) { anchoredPosition = local - AnchorReference(); }

// The pivot is the local origin, because RectMinFor places the corner at minus pivot times size.
Vec2 RectTransform::position() const { return LocalToWorld().Apply({0, 0}); }

void RectTransform::SetPosition(Vec2 world) {
    const auto inverse = ParentToWorld().Inverse();
    if (!inverse) return;  // a parent scaled to nothing has no point to go to
    SetLocalPosition(inverse->Apply(world));
}

Affine2 RectTransform::MatrixAt(Vec2 local) const {
    const Affine2 scale = Affine2::Scale({localScale->x, localScale->y});
    // Most rectangles are not turned; they need no sine and cosine.
    if (localRotation == 0.0f) return Affine2::Translate(local) * scale;
    // The scale applies first, along the rectangle's own axes, then the turn, then the move; in
    // another order a scaled parent offset or a skew would result.
    return Affine2::Translate(local) * Affine2::RotateDegrees(localRotation) * scale;
}

Affine2 RectTransform::LocalMatrix() const { return MatrixAt(localPosition()); }

RectTransform::Placement RectTransform::PlaceIn(Vec2 parentSize, Vec2 parentRectMin) const {
    const Vec2 size = SizeIn(parentSize);
    const Vec2 local = AnchorReferenceIn(parentSize, parentRectMin) + anchoredPosition;
    return {size, RectMinFor(size), MatrixAt(local)};
}

Affine2 RectTransform::LocalToWorld() const { return ParentToWorld() * LocalMatrix(); }

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    const Affine2 world = LocalToWorld();
    const Vec2 size = Size();
    const Vec2 min = RectMinFor(size);
    const Vec2 max = min + size;
    return {world.Apply(min), world.Apply({min.x, max.y}), world.Apply(max), world.Apply({max.x, min.y})};
}

RectTransform* RectTransform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->rectTransform() : nullptr;
}

int RectTransform::childCount() const { return gameObject().childCount(); }

RectTransform& RectTransform::GetChild(int index) const { return gameObject().GetChild(index).rectTransform(); }

void RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
    gameObject().SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int RectTransform::GetSiblingIndex() const { return gameObject().GetSiblingIndex(); }

void RectTransform::SetSiblingIndex(int index) { gameObject().SetSiblingIndex(index); }

void RectTransform::SetAsLastSibling() { gameObject().SetSiblingIndex(1 << 30); }

void RectTransform::SetAsFirstSibling() { gameObject().SetSiblingIndex(0); }

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, const Camera* camera, Vec2& local) const {
    const Camera& cam = camera ? *camera : Camera::main();
    const auto inverse = LocalToWorld().Inverse();
    // On failure the caller's local is left as it was.
    if (!inverse) return false;
    local = inverse->Apply(cam.ScreenToWorld(screen));
    return true;
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    const auto inverse = LocalToWorld().Inverse();
    if (!inverse) return false;
    const Vec2 local = inverse->Apply(world);
    const Vec2 size = Size();
    const Vec2 min = RectMinFor(size);
    // The edges count as inside, so a point on the border shared by two neighbours is in both. A
    // negative size contains no point.
    return local.x >= min.x && local.x <= min.x + size.x && local.y >= min.y && local.y <= min.y + size.y;
}

void RectTransform::KeepWorld(const Affine2& world) {
    const auto inverse = ParentToWorld().Inverse();
    if (!inverse) return;
    // Solves parent * local = world for local; the new parent must already be linked, since
    // ParentToWorld reads it.
    const Affine2 local = *inverse * world;
    const float scaleX = std::hypot(local.a, local.b);
    const float det = local.a * local.d - local.b * local.c;
    localRotation = local.RotationDegrees();
    // The determinant carries the sign, so a mirrored placement comes back as a negative y scale.
    // For a = 0, b = 2, c = -3, d = 0 the x scale is 2, the determinant 6 and the y scale 3. A
    // skew cannot be held in these fields and is lost.
    localScale = Vec3{scaleX, scaleX > 0 ? det / scaleX : 0.0f, localScale->z};
    SetLocalPosition({local.tx, local.ty});
}

}  // namespace brickyard
