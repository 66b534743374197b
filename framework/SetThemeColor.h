#pragma once

#include <cstdint>

#include "framework/ThemePreset.h"
#include "platform/Component.h"

namespace brickyard {

// Colours the graphic on its own object from the current theme, now and on every
// theme change.
class SetThemeColor : public Component {
public:
    // Which colour of the theme.
    enum class ColorType : std::int32_t {
        Text = 0,        // text
        Background = 1,  // backgroundColor
        Field = 2,       // fieldColor
        Label = 3,       // labelColors[index]
        Sprite = 4,      // spriteColors[index]
        Empty = 5,       // emptyColor
        Button = 6,      // buttonColors[index]
    };

    ColorType colorType = ColorType::Text;
    std::int32_t index = 0;  // for the list kinds; clamped into the list
    bool setAlpha = true;    // false keeps the graphic's alpha and changes only its hue

    // The colour this component would give for a theme.
    Color Pick(const ThemePreset& theme) const;
    void UpdateColor(const ThemePreset& theme);

protected:
    void Start() override;
};

}  // namespace brickyard
