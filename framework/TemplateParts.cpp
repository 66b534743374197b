/*
 * Creates child objects and places their rectangles for templates.
 */
#include "framework/TemplateParts.h"

#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {

GameObject& TemplateParts::Child(GameObject& parent, const std::string& name) {
    return parent.scene().CreateGameObject(name, &parent);
}

void TemplateParts::Centre(RectTransform& rect, Vec2 at, Vec2 size) {
    // Anchors meet at the parent's middle, so `at` is an offset from there and sizeDelta is the
    // full size.
    rect.SetAnchors({0.5f, 0.5f});
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
}

}  // namespace brickyard
