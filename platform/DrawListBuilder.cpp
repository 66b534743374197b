/*
 * Flattens the scene's visible graphics into draw commands and finds the graphic under a screen
 * point. Both go through UiDrawOrder, so drawing and tapping follow the same walk.
 */
#include "platform/DrawListBuilder.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/Graphic.h"
#include "platform/UiDrawOrder.h"

namespace brickyard {

DrawList DrawListBuilder::Build(const Scene& scene) {
    DrawList list;
    list.background = Camera::main().backgroundColor;
    // A screen changes little from frame to frame: room for as many as last time.
    thread_local std::size_t lastCount = 0;
    list.commands.reserve(lastCount);
    UiDrawOrder::ForEach(scene, [&](const UiElement& element) {
        if (element.color.a <= 0.0f) return;  // nothing to see; it may still take taps
        const Affine2& world = element.world;
        // Without off-diagonal terms the scale is read straight from the diagonal. The absolute
        // value keeps a mirrored element's scale positive: -2 gives 2.
        const bool upright = world.b == 0.0f && world.c == 0.0f;
        const Vec2 scale =
            upright ? Vec2{std::fabs(world.a), std::fabs(world.d)} : world.AxisScale();
        DrawCommand& command = list.commands.emplace_back();
        command.center = world.Apply(element.rectMin + element.size * 0.5f);
        command.size = Vec2::Scale(element.size, scale);
        command.rotation = upright ? 0.0f : world.RotationDegrees();
        command.color = element.color;
        command.clip = element.clip;
        // The command was filled in place at the end of the list, so a graphic that declines to
        // describe itself is taken off again.
        if (!element.graphic->Describe(command, scale)) list.commands.pop_back();
    });
    lastCount = list.commands.size();
    return list;
}

const Graphic* DrawListBuilder::HitTest(const Scene& scene, Vec2 screenPoint) {
    return UiDrawOrder::Raycast(scene, Camera::main().ScreenToWorld(screenPoint));
}

}  // namespace brickyard
