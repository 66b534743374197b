/*
 * Supplies a theme's colour lookups, a built-in theme and the authoring checks. Check only logs
 * and leaves the theme unchanged, so a theme with errors stays in use and At has to cope with its
 * empty lists.
 */
#include "framework/ThemePreset.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/SpriteCatalog.h"

namespace brickyard {

Color ThemePreset::At(const std::vector<Color>& colors, std::int32_t index) {
    // Tested before the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound 0.
    if (colors.empty()) return Color::White();
    const auto last = static_cast<std::int32_t>(colors.size()) - 1;
    // With three colours, index 5 gives entry 2 and index -1 gives entry 0.
    return colors[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

ThemePreset ThemePreset::Fallback() {
    ThemePreset theme;
    const Color ink = Color::FromHex("#1F2933");
    const Color paper = Color::FromHex("#F5F7FA");
    // One entry per list is enough: the clamp gives it for every index.
    theme.labelColors = {ink};
    theme.spriteColors = {Color::FromHex("#CBD2D9")};
    theme.buttonColors = {Color::FromHex("#3E4C59")};
    theme.emptyColor = Color::FromHex("#E4E7EB");
    theme.fieldColor = Color::FromHex("#9AA5B1");
    theme.text = ink;
    theme.backgroundColor = paper;
    return theme;
}

void ThemePreset::Check(const std::string& owner) const {
    const std::string where = owner + ", theme '" + name + "'";
    const auto requireColors = [&](const std::vector<Color>& colors, const char* member) {
        if (colors.empty()) Log::Error(where + ": " + member + " is empty");
    };
    requireColors(labelColors, "labelColors");
    requireColors(spriteColors, "spriteColors");
    requireColors(buttonColors, "buttonColors");
    if (!backgroundSprite.empty() && !SpriteCatalog::Contains(backgroundSprite)) {
        Log::Error(where + ": unknown backgroundSprite '" + backgroundSprite + "'");
    }
    // Relies on the pictures having been loaded before Check is called; otherwise every picture
    // label would be reported.
    if (label.labelType == LabelType::Sprite && label.collection.sprites.empty()) {
        Log::Error(where + ": numbers drawn as pictures, but it has no pictures");
    }
    if (label.labelType != LabelType::Text && label.labelType != LabelType::Sprite) {
        Log::Error(where + ": unknown labelType " +
                   std::to_string(static_cast<std::int32_t>(label.labelType)));
    }
}

}  // namespace brickyard
