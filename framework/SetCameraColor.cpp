/*
 * Copies the theme's background colour to the main camera at start, then again on each theme
 * change through a subscription bound to this component.
 */
#include "framework/SetCameraColor.h"

#include "framework/ThemeController.h"
#include "platform/Camera.h"

namespace brickyard {

void SetCameraColor::UpdateColor(const ThemePreset& theme) {
    Camera::main().backgroundColor = theme.backgroundColor;
}

void SetCameraColor::Start() {
    auto& themes = ThemeController::Instance();
    UpdateColor(themes.CurrentTheme());
    themes.ThemeChanged.Subscribe([this](const ThemePreset& theme) { UpdateColor(theme); }, *this);
}

}  // namespace brickyard
