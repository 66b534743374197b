#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

class Animator;
class Text;

// A sum shown beside a board line: the plain label while the sum is at most the line's
// limit, the highlighted one above it, and a bump ("On") whenever the sum changes.
class NumberCounter : public Component {
public:
    static constexpr const char* kOnTrigger = "On";

    Ref<Text> label;
    Ref<Text> highlightedLabel;
    Ref<Animator> animator;

    // Shows the value, marked when above maxValue; the same value again does nothing.
    void UpdateValue(std::int32_t value, std::int32_t maxValue);
    std::int32_t Value() const { return value; }

protected:
    void Awake() override;

private:
    std::int32_t value = 0;
};

}  // namespace brickyard
