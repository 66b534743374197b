#pragma once

#include <functional>
#include <string>

#include "platform/AdPlacement.h"
#include "platform/AdUnit.h"

namespace brickyard {

class Object;

// The advertising mediation service: privacy flags, initialisation, and the banner,
// interstitial, rewarded, app-open and native advertisement objects. The service owns
// the objects it hands out; they live as long as it does (a banner until destroyed).
class AdMediationService {
public:
    struct Privacy {
        bool childDirected = false;
        bool consent = true;
        bool doNotSell = false;
    };
    // success, and the service's error text on failure.
    using InitializedHandler = std::function<void(bool, const std::string&)>;

    virtual ~AdMediationService() = default;

    virtual void SetPrivacy(const Privacy& privacy) = 0;
    // Later calls set nothing up again; every subscribed handler learns the outcome once.
    virtual void Initialize(const std::string& sdkKey) = 0;
    // The subscription ends when `owner` is destroyed.
    virtual void SubscribeInitialized(InitializedHandler handler, const Object& owner) = 0;

    virtual AdUnit& CreateBanner(const std::string& unitId, const AdPlacement& placement) = 0;
    virtual void DestroyBanner(AdUnit& banner) = 0;
    virtual AdUnit& Interstitial(const std::string& unitId) = 0;
    virtual AdUnit& Rewarded(const std::string& unitId) = 0;
    virtual AdUnit& AppOpen(const std::string& unitId) = 0;
    virtual AdUnit& CreateNative(const std::string& unitId, const AdPlacement& placement) = 0;
};

}  // namespace brickyard
