#pragma once

#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vec2.h"

namespace brickyard {

class Brick;
class RectTransform;

// How a carried group of bricks follows the finger: lifted, it glides from its home to
// floating verticalOffset above the finger at full scale; let go, it glides back to its
// home position and scale. The owning component's rectangle is what moves, and its
// routines run the glides; the owner decides when the group may follow.
class DragFollow {
public:
    explicit DragFollow(Component& owner) : owner_(owner) {}

    // Takes the rectangle's authored position and scale as home.
    void CacheHome(float verticalOffset);
    // Puts the rectangle where the finger and the running glide have it, once a frame.
    void Follow() const;
    // Starts the glides up to the finger at the anchored position `target`. Glides still
    // running keep running alongside.
    void Lift(Vec2 target);
    void MoveTo(Vec2 target) { targetPosition_ = target; }
    // Measured from home the group stays where it is on screen, then glides back.
    void GlideHome();
    void StopGlides();
    // Stops the glides and puts the rectangle back at home, at its home scale, at once.
    void PutHome();

    // A screen point in the rectangle's anchored-position space, lowered by the lowest of
    // `bricks`: placed there, the lowest brick is at the finger's height.
    Vec2 ScreenPointToAnchoredPosition(Vec2 screenPoint, const std::vector<Brick*>& bricks) const;
    // The anchored position that puts the rectangle's pivot on a screen point.
    static Vec2 PivotAt(const RectTransform& rect, Vec2 screenPoint);

    Vec2 offset() const { return offset_; }
    Vec2 cachedPosition() const { return cachedPosition_; }
    Vec3 cachedScale() const { return cachedScale_; }
    Vec2 targetPosition() const { return targetPosition_; }
    Vec2 currentOffset() const { return currentOffset_; }

private:
    RectTransform& rect() const { return owner_.transform(); }
    void StartGlides(Vec2 from, Vec2 to, Vec3 scale);

    Component& owner_;
    Vec2 offset_;
    Vec2 cachedPosition_;
    Vec3 cachedScale_;
    Vec2 targetPosition_;
    Vec2 currentOffset_;
    std::optional<RoutineId> moveGlide_;
    std::optional<RoutineId> scaleGlide_;
};

// The live bricks of a group as plain pointers, for placing the group under a pointer.
template <class T>
std::vector<Brick*> LiveBrickPointers(const std::vector<Ref<T>>& bricks) {
    std::vector<Brick*> result;
    result.reserve(bricks.size());
    for (const auto& brick : bricks) {
        if (T* live = brick.Get()) result.push_back(live);
    }
    return result;
}

}  // namespace brickyard
