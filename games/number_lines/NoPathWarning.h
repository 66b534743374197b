#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

class GameController;

// The short "no way there" warning beside the board: every NoPath of its game fires
// "Play" on the animation controller of its own object.
class NoPathWarning : public Component {
public:
    static constexpr const char* kTrigger = "Play";

    // Authored.
    Ref<GameController> gameController;

protected:
    void Start() override;

private:
    void OnNoPath();
};

}  // namespace brickyard
