#pragma once

#include <string>

#include "platform/AdMediationService.h"

namespace brickyard {

// The second advertising service, which serves the medium rectangle: a service key,
// initialisation, and medium rectangles shown and hidden by their unit identifier.
class MRecService {
public:
    using InitializedHandler = AdMediationService::InitializedHandler;

    virtual ~MRecService() = default;

    virtual void SetServiceKey(const std::string& key) = 0;
    // Later calls set nothing up again; every subscribed handler learns the outcome once.
    virtual void InitializeMRec() = 0;
    virtual void SubscribeMRecInitialized(InitializedHandler handler, const Object& owner) = 0;
    // Made once per unit; it loads by itself.
    virtual AdUnit& CreateMRec(const std::string& unitId, const AdPlacement& placement) = 0;
    virtual void ShowMRec(const std::string& unitId) = 0;
    virtual void HideMRec(const std::string& unitId) = 0;
};

}  // namespace brickyard
