#include "platform/DrawListBuilder.h"

#include "platform/Camera.h"
#include "platform/Graphic.h"
#include "platform/UiDrawOrder.h"

namespace brickyard {

DrawList DrawListBuilder::Build(const Scene& scene) {
    DrawList list;
    list.background = Camera::main().backgroundColor;
    const std::vector<UiElement> elements = UiDrawOrder::Collect(scene);
    list.commands.reserve(elements.size());
    for (const UiElement& element : elements) {
        if (element.color.a <= 0.0f) continue;  // nothing to see; it may still take taps
        const Vec2 scale = element.world.AxisScale();
        DrawCommand command;
        command.center = element.world.Apply(element.rectMin + element.size * 0.5f);
        command.size = Vec2::Scale(element.size, scale);
        command.rotation = element.world.RotationDegrees();
        command.color = element.color;
        command.clip = element.clip;
        if (element.graphic->Describe(command, scale)) list.commands.push_back(std::move(command));
    }
    return list;
}

const Graphic* DrawListBuilder::HitTest(const Scene& scene, Vec2 screenPoint) {
    return UiDrawOrder::Raycast(scene, Camera::main().ScreenToWorld(screenPoint));
}

}  // namespace brickyard
