#pragma once

#include <string>

#include "platform/Component.h"

namespace brickyard {

// The video network's component: it only knows the game identifier it would use.
class VideoAdsController : public Component {
public:
    static VideoAdsController* instance();
    // The Android game identifier.
    const std::string& GameId() const;

protected:
    void Awake() override;
};

}  // namespace brickyard
