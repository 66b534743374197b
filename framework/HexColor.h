#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/Color.h"
#include "platform/Json.h"

namespace brickyard {

// Colours in authored records are "#RRGGBB" (or "#RRGGBBAA") text. A record lists a
// colour member with HexColor::Visit instead of calling the visitor directly:
//
//     template <class V> void Visit(V& v) { HexColor::Visit(v, "fieldColor", fieldColor); }
//
// Writing gives "#RRGGBB" for an opaque colour. Reading text that is not a colour is a
// JsonReadError naming the member; an absent member leaves the colour as it was.
class HexColor {
public:
    static std::string ToText(const Color& color);
    // The colour, or a JsonReadError naming `member`.
    static Color FromText(const std::string& text, const std::string& member);

    template <class V>
    static void Visit(V& v, const char* name, Color& color) {
        std::string text = ToText(color);
        const std::string before = text;
        v(name, text);
        if constexpr (std::is_same_v<V, JsonReader>) {
            // Untouched text means the member was absent: keep the exact colour.
            if (text != before) color = FromText(text, name);
        }
    }

    template <class V>
    static void Visit(V& v, const char* name, std::vector<Color>& colors) {
        std::vector<std::string> texts;
        texts.reserve(colors.size());
        for (const auto& color : colors) texts.push_back(ToText(color));
        const std::vector<std::string> before = texts;
        v(name, texts);
        if constexpr (std::is_same_v<V, JsonReader>) {
            if (texts == before) return;
            std::vector<Color> read;
            read.reserve(texts.size());
            for (std::size_t i = 0; i < texts.size(); ++i) {
                read.push_back(
                    FromText(texts[i], std::string(name) + "[" + std::to_string(i) + "]"));
            }
            colors = std::move(read);
        }
    }
};

}  // namespace brickyard
