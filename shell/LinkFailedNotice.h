#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

class GameObject;

// Shows its line for a few seconds whenever an address did not open (no browser could
// be started), so a tap on "Rate the game" never passes without a sign. It sits on an
// object that stays active, as the line itself comes and goes.
class LinkFailedNotice : public Component {
public:
    // The line on screen ("Canvas/LinkFailed").
    Ref<GameObject> line;

    static constexpr const char* kText = "No browser could be opened";
    // Real time, so a paused game shows it as long.
    static constexpr double kShowSeconds = 3.0;

protected:
    void Awake() override;
    void Update() override;

private:
    std::uint64_t seen_ = 0;
    double hideAt_ = 0.0;
};

}  // namespace brickyard
