#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/HexColor.h"
#include "framework/Label.h"
#include "framework/Price.h"
#include "platform/Color.h"

namespace brickyard {

// One colour scheme of a game. Its asset name identifies it: it is the theme a game's
// record keeps and the item name of its purchase. Themes are authored as entries of a
// game's ThemesCollection, each with a `name` unique among all themes.
struct ThemePreset {
    std::string name;
    Price price;
    Label label;
    std::vector<Color> labelColors;   // a brick's number, by colour index
    std::vector<Color> spriteColors;  // a brick's body (and the rings), by colour index
    std::vector<Color> buttonColors;  // buttons, by position
    Color emptyColor;
    Color fieldColor;
    Color text;
    Color backgroundColor;
    std::string backgroundSprite;  // a sprite name; empty for none

    // Lookups clamp the index into the list (below 0 the first entry, past the end the
    // last), so a list may be shorter than the indices in use. An empty list is an
    // authoring error, reported when the theme is loaded; it gives white here.
    Color LabelColor(std::int32_t index) const { return At(labelColors, index); }
    Color SpriteColor(std::int32_t index) const { return At(spriteColors, index); }
    Color ButtonColor(std::int32_t index) const { return At(buttonColors, index); }

    bool IsFree() const { return price.IsFree(); }

    // Used when a game's collection cannot be loaded: plain and readable.
    static ThemePreset Fallback();

    // Logs every authoring error of the theme (empty colour lists, unknown sprites, a
    // picture label without pictures); `owner` names the collection.
    void Check(const std::string& owner) const;

    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("price", price);
        v("label", label);
        HexColor::Visit(v, "labelColors", labelColors);
        HexColor::Visit(v, "spriteColors", spriteColors);
        HexColor::Visit(v, "buttonColors", buttonColors);
        HexColor::Visit(v, "emptyColor", emptyColor);
        HexColor::Visit(v, "fieldColor", fieldColor);
        HexColor::Visit(v, "text", text);
        HexColor::Visit(v, "backgroundColor", backgroundColor);
        v("backgroundSprite", backgroundSprite);
    }

private:
    static Color At(const std::vector<Color>& colors, std::int32_t index);
};

}  // namespace brickyard
