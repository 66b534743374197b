/*
 * Converts colours to and from the hex text of authored records.
 */
#include "framework/HexColor.h"

namespace brickyard {

std::string HexColor::ToText(const Color& color) {
    std::string text = color.ToHex();
    // Drops a full alpha pair: "#336699FF" becomes "#336699", while "#33669980" keeps its nine
    // characters.
    if (text.size() == 9 && text.compare(7, 2, "FF") == 0) text.resize(7);
    return text;
}

Color HexColor::FromText(const std::string& text, const std::string& member) {
    bool ok = false;
    const Color color = Color::FromHex(text, &ok);
    if (!ok) {
        throw JsonReadError("member '" + member + "': expected a colour \"#RRGGBB\", got \"" +
                            text + "\"");
    }
    return color;
}

}  // namespace brickyard
