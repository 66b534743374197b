#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/Random.h"

namespace brickyard {

// Weighted choice: a value's chance is its weight divided by the sum of the weights.
class Probabilities {
public:
    // Gives a float in [min, max], both ends possible. Tests pin it to land on boundaries.
    using RandomSource = std::function<float(float min, float max)>;

    // A draw that lands exactly on a boundary between two values goes to the earlier one;
    // the last value takes whatever the earlier ones leave. With every weight 0 the draw
    // is 0, which gives the first value.
    template <class T>
    static T GetRandomValue(const std::vector<T>& values, std::span<const float> weights,
                            const RandomSource& random = EngineRange) {
        const float total = CheckedTotal(values.size(), weights);
        const float r = random(0.0f, total);
        float sum = 0.0f;
        for (std::size_t i = 0; i + 1 < weights.size(); ++i) {
            sum += weights[i];
            if (r <= sum) return values[i];
        }
        return values.back();
    }

    // `count` independent draws, so a value may come several times.
    template <class T>
    static std::vector<T> GetRandomValues(const std::vector<T>& values,
                                          std::span<const float> weights, std::int32_t count,
                                          const RandomSource& random = EngineRange) {
        if (count < 0) throw std::invalid_argument("cannot draw a negative number of values");
        std::vector<T> drawn;
        drawn.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            drawn.push_back(GetRandomValue(values, weights, random));
        }
        return drawn;
    }

private:
    static float EngineRange(float min, float max) { return Random::Range(min, max); }

    // Weights come from authored presets; a list that cannot describe chances is a caller
    // error rather than a silently skewed draw.
    static float CheckedTotal(std::size_t valueCount, std::span<const float> weights) {
        if (valueCount == 0) throw std::invalid_argument("no values to choose from");
        if (weights.size() != valueCount) {
            throw std::invalid_argument("each value needs exactly one weight");
        }
        float total = 0.0f;
        for (const float w : weights) {
            if (!std::isfinite(w) || w < 0.0f) {
                throw std::invalid_argument("weights must be finite and not negative");
            }
            total += w;
        }
        if (!std::isfinite(total)) throw std::invalid_argument("weights add up beyond a float");
        return total;
    }
};

}  // namespace brickyard
