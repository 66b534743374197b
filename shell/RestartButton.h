#pragma once

#include "platform/Component.h"

namespace brickyard {

// Starts the shown game afresh: its record is marked over with no undo history, stored,
// and the scene is reloaded, where the game finds its record over and starts a new one
// (its best score kept).
class RestartButton : public Component {
public:
    void OnClick();

protected:
    void Awake() override;
};

}  // namespace brickyard
