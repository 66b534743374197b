#pragma once

#include "platform/Component.h"

namespace brickyard {

// Stops game time while its object is shown.
class Pause : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace brickyard
