/*
 * Converts colours between four float channels and hex text, one byte for each channel.
 */
#include "platform/Color.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace brickyard {

Color Color::FromHex(const std::string& hex, bool* ok) {
    // The shape is checked before parsing because std::stoi throws when it finds no hex digit.
    const bool shapeOk = (hex.size() == 7 || hex.size() == 9) && hex[0] == '#' &&
                         std::all_of(hex.begin() + 1, hex.end(),
                                     [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (ok) *ok = shapeOk;
    if (!shapeOk) return White();
    auto channel = [&](std::size_t at) {
        return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    return {channel(1), channel(3), channel(5), hex.size() == 9 ? channel(7) : 1.0f};
}

std::string Color::ToHex() const {
    // Clamping before rounding keeps each channel to two digits: 0.5 becomes 127.5, rounds to 128
    // and prints as "80".
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return text;
}

}  // namespace brickyard
