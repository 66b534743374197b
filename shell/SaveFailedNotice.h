#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

class GameObject;

// Shows its line while the progress cannot be saved, and hides it once a write gets
// through again. Meanwhile it has the refused writes tried again every kRetrySeconds of
// real time, so that the progress reaches a store that is free again (another process let
// go of it) without waiting for the next move. It sits on an object that stays active, as
// the line itself comes and goes.
class SaveFailedNotice : public Component {
public:
    // The line on screen ("Canvas/SaveFailed").
    Ref<GameObject> line;

    // The text the line shows.
    static constexpr const char* kText = "Progress cannot be saved right now";
    // A retry against a locked store waits a few milliseconds; twice a second is plenty.
    static constexpr double kRetrySeconds = 0.5;

protected:
    void Update() override;

private:
    double nextRetry_ = -1;
};

}  // namespace brickyard
