#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/Text.h"
#include "platform/Vec2.h"

namespace brickyard {

class Button;
class GameObject;
class Scene;

// The small building blocks of the authored screen.
class SceneParts {
public:
    // A child rectangle anchored at one point of its parent.
    static GameObject& Rect(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor,
                            Vec2 position, Vec2 size);
    // Text in the theme's text colour.
    static Text& Label(GameObject& object, const std::string& text, float fontSize,
                       TextAlign alignment = TextAlign::Center);
    // A rounded button with a dark caption.
    static Button& PanelButton(Scene& scene, GameObject& parent, const char* name, Vec2 position,
                               Vec2 size, const char* text, Color face);
    // Light text on the dimmed screen, whatever the theme.
    static Text& PanelText(GameObject& object, const std::string& text, float fontSize);
};

}  // namespace brickyard
