/*
 * Picks one colour from the theme by kind and index and puts it on the object's graphic, at start
 * and on each theme change.
 */
#include "framework/SetThemeColor.h"

#include "framework/ThemeController.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Log.h"

namespace brickyard {

Color SetThemeColor::Pick(const ThemePreset& theme) const {
    switch (colorType) {
        case ColorType::Text:
            return theme.text;
        case ColorType::Background:
            return theme.backgroundColor;
        case ColorType::Field:
            return theme.fieldColor;
        case ColorType::Label:
            return theme.LabelColor(index);
        case ColorType::Sprite:
            return theme.SpriteColor(index);
        case ColorType::Empty:
            return theme.emptyColor;
        case ColorType::Button:
            return theme.ButtonColor(index);
    }
    // Reached only when colorType holds a number outside the enum, such as 9; the text colour then
    // stands in.
    return theme.text;
}

void SetThemeColor::UpdateColor(const ThemePreset& theme) {
    Graphic* graphic = gameObject().GetComponent<Graphic>();
    if (!graphic) return;
    const Color picked = Pick(theme);
    // Without setAlpha, a graphic at alpha 0.5 takes the picked red, green and blue but stays at
    // 0.5, so a translucent graphic keeps its translucency across themes.
    graphic->color = setAlpha ? picked : picked.WithAlpha(graphic->color.a);
}

void SetThemeColor::Start() {
    if (!gameObject().GetComponent<Graphic>()) {
        Log::Error("SetThemeColor on '" + gameObject().Path() + "': no graphic to colour");
    }
    auto& themes = ThemeController::Instance();
    UpdateColor(themes.CurrentTheme());
    themes.ThemeChanged.Subscribe([this](const ThemePreset& theme) { UpdateColor(theme); }, *this);
}

}  // namespace brickyard
