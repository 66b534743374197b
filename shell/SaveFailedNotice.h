#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

class GameObject;

// Shows its line while the progress cannot be saved, and hides it once a write gets
// through again. It sits on an object that stays active, as the line itself comes and goes.
class SaveFailedNotice : public Component {
public:
    // The line on screen ("Canvas/SaveFailed").
    Ref<GameObject> line;

    // The text the line shows.
    static constexpr const char* kText = "Progress cannot be saved right now";

protected:
    void Update() override;
};

}  // namespace brickyard
