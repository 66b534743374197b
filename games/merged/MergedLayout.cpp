#include "games/merged/MergedLayout.h"

#include <algorithm>

#include "platform/Log.h"

namespace brickyard {

std::string MergedLayout::Unplayable(const MergedLayout& layout) {
    if (layout.columns < 2 || layout.rows < 2) return "the board needs two cells each way";
    if (layout.BrickSize() <= 0.0f) return "cellSize leaves no room for a brick";
    if (layout.homeScale <= 0.0f) return "homeScale must be above 0";
    // A group of one would merge into itself for ever.
    if (layout.bricksToMerge < 2) return "bricksToMerge must be at least 2";
    // The room test and the pair's layout know one brick or two, and no more than six
    // distinct numbers can be drawn for a group.
    if (layout.nextBrickMaxCount != 2) {
        return "nextBrickMaxCount " + std::to_string(layout.nextBrickMaxCount) +
               " is not supported (a group is one brick or a pair)";
    }
    if (layout.moveDuration < 0.0f) return "moveDuration must not be negative";
    return {};
}

MergedLayout MergedLayout::Read(const Json& values, const std::string& source) {
    MergedLayout layout;
    try {
        FromJson(values, layout);
    } catch (const JsonReadError& e) {
        Log::Error(source + ": " + e.what());
        Log::Error(source + ": using the built-in layout");
        return MergedLayout{};
    }
    if (const std::string why = Unplayable(layout); !why.empty()) {
        Log::Error(source + ": " + why + "; using the built-in layout");
        return MergedLayout{};
    }
    if (layout.coinProbability < 0.0f || layout.coinProbability > 1.0f) {
        Log::Error(source + ": coinProbability is a chance, kept within 0 to 1");
        layout.coinProbability = std::clamp(layout.coinProbability, 0.0f, 1.0f);
    }
    return layout;
}

}  // namespace brickyard
