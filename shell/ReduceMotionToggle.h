#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

class Toggle;

// The options panel's "Reduce motion" switch: shows the current choice whenever the
// panel opens and stores the player's flip of it.
class ReduceMotionToggle : public Component {
public:
    static constexpr const char* kLabel = "Reduce motion";

    Ref<Toggle> toggle;

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace brickyard
