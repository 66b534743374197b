/*
 * Makes the rectangles, texts and buttons from which the screen builders compose their widgets.
 * Rect creates an object, Label and PanelText add text to one the caller already has, and
 * PanelButton combines two rectangles into a face and its caption. The returned references let
 * callers adjust the result.
 */
#include "app/SceneParts.h"

#include "framework/SetThemeColor.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Scene.h"

namespace brickyard {

// Both anchors are one point, so `size` is the real size and `position` an offset from that point,
// with y upwards: anchor {1, 1} with {-50, -135} lies left of and below the parent's upper-right
// corner.
GameObject& SceneParts::Rect(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor,
                             Vec2 position, Vec2 size) {
    GameObject& object = scene.CreateGameObject(name, &parent);
    RectTransform& rect = object.rectTransform();
    rect.SetAnchors(anchor);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

Text& SceneParts::Label(GameObject& object, const std::string& text, float fontSize,
                        TextAlign alignment) {
    Text& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.raycastTarget = false;
    object.AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Text;
    return label;
}

Button& SceneParts::PanelButton(Scene& scene, GameObject& parent, const char* name, Vec2 position,
                                Vec2 size, const char* text, Color face) {
    GameObject& button = Rect(scene, name, parent, {0.5f, 0.5f}, position, size);
    Image& image = button.AddComponent<Image>();
    image.color = face;
    image.cornerRadius = 0.3f;
    Text& caption = Rect(scene, "Label", button, {0.5f, 0.5f}, {0, 0}, size).AddComponent<Text>();
    caption.text = text;
    caption.fontSize = 40;
    caption.bold = true;
    caption.color = {0.1f, 0.1f, 0.12f, 1.0f};
    // The caption covers the whole face, so it must let taps through to the image below.
    caption.raycastTarget = false;
    return button.AddComponent<Button>();
}

Text& SceneParts::PanelText(GameObject& object, const std::string& text, float fontSize) {
    Text& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.bold = true;
    label.color = {0.97f, 0.97f, 0.99f, 1.0f};
    label.raycastTarget = false;
    return label;
}

}  // namespace brickyard
