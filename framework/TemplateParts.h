#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Vec2.h"

namespace brickyard {

class FigureController;
class GameObject;
class RectTransform;

// The small steps every game's template takes when it builds its objects.
class TemplateParts {
public:
    // A new child object of `parent`, in its scene.
    static GameObject& Child(GameObject& parent, const std::string& name);
    // Centres the rectangle on `at` within its parent, at `size`.
    static void Centre(RectTransform& rect, Vec2 at, Vec2 size);
    // The figure slots of a block game under `parent`, named "0", "1", ...: one centred
    // on each place, `size` to a side at full scale, resting at `homeScale`.
    static std::vector<Ref<FigureController>> AddFigureSlots(GameObject& parent,
                                                             const std::vector<Vec2>& places,
                                                             float size, float homeScale,
                                                             float verticalOffset);

    // The game's layout as stored in `asset`, or `builtIn` (and a logged reason) when it
    // cannot be read or `unplayable` names what is wrong with it (empty when nothing is).
    template <class Layout, class Check>
    static Layout LoadLayout(const char* asset, const Layout& builtIn, Check unplayable) {
        Layout layout = builtIn;
        if (!Resources::Load(asset, layout)) {
            Log::Error(std::string(asset) + ": using the built-in layout");
            return builtIn;
        }
        if (const std::string why = unplayable(layout); !why.empty()) {
            Log::Error(std::string(asset) + ": " + why + "; using the built-in layout");
            return builtIn;
        }
        return layout;
    }
    // A stored coin chance outside 0 to 1, clamped into it (and logged).
    static void KeepCoinChance(const char* asset, float& coinProbability) {
        if (coinProbability < 0.0f || coinProbability > 1.0f) {
            Log::Error(std::string(asset) + ": coinProbability is a chance, kept within 0 to 1");
            coinProbability = std::clamp(coinProbability, 0.0f, 1.0f);
        }
    }
};

}  // namespace brickyard
