#pragma once

#include <cstdint>
#include <string>

#include "framework/Callback.h"
#include "framework/NumberedBrick.h"

namespace brickyard {

// The merged game's brick: a numbered brick whose top number shows a picture, in the
// theme's last colours, instead of a digit.
class MergedBrick : public NumberedBrick {
public:
    // The picture of the top number (a sprite name).
    std::string xBrick;
    std::int32_t maxNumber = 7;

    bool IsMaxNumber() const { return Number() == maxNumber; }

    void UpdateColors(const ThemePreset& theme) override;
    // Turns the brick to the rotation (degrees) over the usual quarter-turn time.
    void DoRotate(float rotation, Callback completion = {});
};

}  // namespace brickyard
