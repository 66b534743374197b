#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace brickyard {

class Text;

// Shows the player's coins and follows every change of the progress.
class CoinsCounter : public Component {
public:
    Ref<Text> label;

protected:
    void Start() override;

private:
    void Show();
};

}  // namespace brickyard
