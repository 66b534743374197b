#pragma once

#include "platform/Component.h"

namespace brickyard {

// Asks the application to quit.
class QuitButton : public Component {
protected:
    void Start() override;
};

}  // namespace brickyard
