/*
 * Builds child objects in code and places them around their parent's centre. AddFigureSlots joins
 * the other two steps, Child and Centre, and adds to each slot an image and the controller it
 * returns.
 */
#include "framework/TemplateParts.h"

#include "framework/FigureController.h"
#include "platform/Color.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {

GameObject& TemplateParts::Child(GameObject& parent, const std::string& name) {
    return parent.scene().CreateGameObject(name, &parent);
}

void TemplateParts::Centre(RectTransform& rect, Vec2 at, Vec2 size) {
    // Anchors and pivot share the middle, so `at` is the offset between the two centres.
    rect.SetAnchors({0.5f, 0.5f});
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
}

std::vector<Ref<FigureController>> TemplateParts::AddFigureSlots(GameObject& parent,
                                                                 const std::vector<Vec2>& places,
                                                                 float size, float homeScale,
                                                                 float verticalOffset) {
    std::vector<Ref<FigureController>> slots;
    for (std::size_t i = 0; i < places.size(); ++i) {
        // The name, the place and the position in the returned list share one index, so the order
        // of `places` sets the order of the slots.
        GameObject& object = Child(parent, std::to_string(i));
        RectTransform& rect = object.rectTransform();
        Centre(rect, places[i], {size, size});
        // Scaling leaves sizeDelta alone: a size of 300 at a home scale of 0.5 rests 150 wide.
        rect.localScale = {homeScale, homeScale, 1.0f};
        // Takes the taps while a booster switches the bricks' own hit tests off.
        object.AddComponent<Image>().color = Color{1.0f, 1.0f, 1.0f, 0.0f};
        FigureController& slot = object.AddComponent<FigureController>();
        slot.verticalOffset = verticalOffset;
        slots.emplace_back(slot);
    }
    return slots;
}

}  // namespace brickyard
