#pragma once

#include <array>

#include "platform/Affine2.h"
#include "platform/Component.h"
#include "platform/Tracked.h"
#include "platform/Vec2.h"

namespace brickyard {

class Camera;

// A rectangle in its parent's rectangle, laid out as the engine does:
//   size           = (anchorMax - anchorMin) * parent size + sizeDelta
//   local position = parent rect min + lerp(anchorMin, anchorMax, pivot) * parent size
//                    + anchoredPosition                                (the pivot's place)
//   to world       = parent to world * translate(local position) * rotate * scale
// A root rectangle lies in the logical screen (720 x 1280, origin lower-left), so a root
// with anchors (0, 0)-(1, 1) and no size delta covers the screen.
class RectTransform final : public Component {
public:
    static constexpr float kScreenWidth = 720.0f;
    static constexpr float kScreenHeight = 1280.0f;

    // Tracked: a hit test keeps what they placed until one of them changes.
    Tracked<Vec2> anchorMin{Vec2{0.5f, 0.5f}};
    Tracked<Vec2> anchorMax{Vec2{0.5f, 0.5f}};
    Tracked<Vec2> anchoredPosition;
    Tracked<Vec2> sizeDelta{Vec2{100.0f, 100.0f}};
    Tracked<Vec2> pivot{Vec2{0.5f, 0.5f}};
    Tracked<Vec3> localScale{Vec3{}};
    Tracked<float> localRotation{0.0f};  // degrees about the screen normal, counter-clockwise

    // Both anchors at one point (the usual case for bricks on a board).
    void SetAnchors(Vec2 anchor) { anchorMin = anchorMax = anchor; }
    // Stretch over the whole parent.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
    }

    // The laid-out size (the engine's rect.width and rect.height).
    Vec2 Size() const;
    // The rectangle in local coordinates: lower-left corner and size.
    Vec2 RectMin() const { return RectMinFor(Size()); }

    Vec2 localPosition() const;
    void SetLocalPosition(Vec2 local);
    // The pivot in world coordinates.
    Vec2 position() const;
    void SetPosition(Vec2 world);
    Vec2 lossyScale() const { return LocalToWorld().AxisScale(); }

    Affine2 LocalToWorld() const;
    Affine2 LocalMatrix() const;

    // The layout against a parent of known size and lower-left corner, so that a walk
    // over the tree can pass them down instead of asking every parent again.
    struct Placement {
        Vec2 size;
        Vec2 rectMin;
        Affine2 local;
    };
    Placement PlaceIn(Vec2 parentSize, Vec2 parentRectMin) const;
    // The lower-left corner of a rectangle of this pivot and the given size.
    Vec2 RectMinFor(Vec2 size) const { return Vec2::Scale(-pivot, size); }
    // Lower-left, upper-left, upper-right, lower-right, in world coordinates.
    std::array<Vec2, 4> GetWorldCorners() const;

    // Hierarchy helpers as the engine's transform offers them.
    RectTransform* parent() const;
    int childCount() const;
    RectTransform& GetChild(int index) const;
    void SetParent(RectTransform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Converts a screen point into this rectangle's local coordinates through the camera
    // (the main camera when null). False when the rectangle is degenerate.
    bool ScreenPointToLocalPoint(Vec2 screen, const Camera* camera, Vec2& local) const;
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                   const Camera* camera, Vec2& local) {
        return rect.ScreenPointToLocalPoint(screen, camera, local);
    }
    // Whether a world point lies inside the rectangle.
    bool ContainsWorldPoint(Vec2 world) const;

private:
    friend class GameObject;

    // After a re-parent: local values that keep the given world placement.
    void KeepWorld(const Affine2& world);
    Vec2 ParentSize() const;
    Affine2 ParentToWorld() const;
    Vec2 AnchorReference() const;
    Vec2 AnchorReferenceIn(Vec2 parentSize, Vec2 parentRectMin) const;
    Vec2 SizeIn(Vec2 parentSize) const;
    Affine2 MatrixAt(Vec2 localPosition) const;
};

}  // namespace brickyard
