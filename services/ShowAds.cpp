/*
 * The checks run from the purchase to the interval to the loaded advertisement, and only a call
 * that passes them all moves the shared lastAdsTime.
 */
#include "services/ShowAds.h"

#include "platform/Time.h"
#include "services/AdsManager.h"

namespace brickyard {

float ShowAds::lastAdsTime = 0.0f;

bool ShowAds::Show() {
    if (noAdsPurchased && noAdsPurchased()) return false;
    const float now = static_cast<float>(Time::realtimeSinceStartup());
    // As lastAdsTime starts at 0, the default interval also refuses requests in the first 30 s
    // after startup.
    if (now - lastAdsTime < interval) return false;
    const AdsManager* manager = AdsManager::Instance();
    if (!manager || !manager->IsInterstitialLoaded()) return false;
    lastAdsTime = now;
    return true;
}

}  // namespace brickyard
