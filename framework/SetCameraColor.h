#pragma once

#include "framework/ThemePreset.h"
#include "platform/Component.h"

namespace brickyard {

// Clears the screen to the theme's background colour, now and on every change.
class SetCameraColor : public Component {
public:
    void UpdateColor(const ThemePreset& theme);

protected:
    void Start() override;
};

}  // namespace brickyard
