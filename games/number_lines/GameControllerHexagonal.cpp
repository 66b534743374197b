#include "games/number_lines/GameControllerHexagonal.h"

#include "framework/EffectTemplates.h"
#include "games/number_lines/NumberLinesNeighbours.h"
#include "platform/Mathf.h"
#include "platform/RectTransform.h"

namespace brickyard {

GameControllerHexagonal::GameControllerHexagonal() {
    destroyVfx = EffectTemplates::kDestroyVfxHex;
}

std::vector<Coords> GameControllerHexagonal::GetAdjacentCoords(Coords c) const {
    // The model's own neighbourhood, so the screen's blasts and the rules agree.
    std::vector<Coords> result = NumberLinesNeighbours(bricksCount, true)(c).ToVector();
    result.reserve(10);  // the area operation appends the diagonals
    return result;
}

Vec2 GameControllerHexagonal::GetBrickPosition(Vec2 coords) const {
    const Vec2 size = fieldTransform->Size();
    const float w = size.x / static_cast<float>(bricksCount.x);
    const float h = size.y / (static_cast<float>(bricksCount.y) + 0.5f);
    const Vec2 pivot = BrickPivot();
    // The remainder keeps the sign of the column, so negative columns are never shifted.
    const std::int32_t column = Mathf::RoundToInt(coords.x);
    // Rounding only decides the shift; x itself stays fractional. Row 2 sits at 2.5 row heights in
    // column 3 and at 2 in column 2.
    const float row = column % 2 == 1 ? coords.y + 0.5f : coords.y;
    return {coords.x * w + w * pivot.x, row * h + h * pivot.y};
}

}  // namespace brickyard
