/*
 * Applies the current theme's background sprite and colour to an image at start, then again from a
 * subscription to theme changes.
 */
#include "framework/SetThemeBackground.h"

#include "framework/ThemeController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace brickyard {

void SetThemeBackground::UpdateColor(const ThemePreset& theme) {
    Image* target = image.Get();
    // Start logs a missing image but still subscribes, so later theme changes end here.
    if (!target) return;
    target->sprite = theme.backgroundSprite;
    target->color = theme.backgroundColor;
}

void SetThemeBackground::Start() {
    if (!image) image = gameObject().GetComponent<Image>();
    if (!image) Log::Error("SetThemeBackground on '" + gameObject().Path() + "': no image");
    auto& themes = ThemeController::Instance();
    UpdateColor(themes.CurrentTheme());
    themes.ThemeChanged.Subscribe([this](const ThemePreset& theme) { UpdateColor(theme); }, *this);
}

}  // namespace brickyard
