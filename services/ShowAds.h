#pragma once

#include <functional>

#include "platform/Component.h"

namespace brickyard {

// An interval gate for interstitial requests: accepts one when no-ads was not bought,
// `interval` seconds of real time have passed since the last accepted one, and an
// interstitial is loaded. It shows nothing itself.
class ShowAds : public Component {
public:
    float interval = 30.0f;
    // Real time of the last accepted request, shared by every gate; 0 at start.
    static float lastAdsTime;
    // Whether the player bought "no_ads"; supplied by the app, which knows the progress.
    std::function<bool()> noAdsPurchased;

    bool Show();
};

}  // namespace brickyard
