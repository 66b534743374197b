#pragma once

#include <optional>
#include <vector>

#include "framework/ThemePreset.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace brickyard {

class Button;
class GameObject;
class Image;
class Text;

// One tile of the theme panel: the theme's button and board colours, what is left to pay
// for it (with the advertisement icon for a theme sold by advertisements) and a check
// mark on the current theme. Redraws on every change and purchase of a theme.
class ThemePreview : public Component {
public:
    Ref<Button> button;
    std::vector<Ref<Image>> bricks;
    std::vector<Ref<Image>> background;
    Ref<Text> price;
    Ref<Image> ads;
    std::vector<Ref<GameObject>> checkMarks;
    Event<ThemePreview&> Click;

    const std::optional<ThemePreset>& Theme() const { return theme_; }
    void SetTheme(const ThemePreset& theme);
    void UpdateTheme();

protected:
    void Awake() override;
    void Start() override { UpdateTheme(); }
    void OnEnable() override { UpdateTheme(); }

private:
    std::optional<ThemePreset> theme_;
};

}  // namespace brickyard
