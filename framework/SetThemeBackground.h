#pragma once

#include "framework/ThemePreset.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Ref.h"

namespace brickyard {

// Gives the screen background its theme picture and colour, now and on every change.
class SetThemeBackground : public Component {
public:
    // The background image; the image on this component's own object when not set.
    Ref<Image> image;

    void UpdateColor(const ThemePreset& theme);

protected:
    void Start() override;
};

}  // namespace brickyard
