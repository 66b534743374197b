#pragma once

#include <string>

#include "platform/Event.h"
#include "platform/Object.h"

namespace brickyard {

// One advertisement object of an ad service: a banner view, an interstitial, a rewarded
// or app-open advertisement, a native view or a medium rectangle. Operations return at
// once; their outcomes arrive as events on a later frame, on the main thread. Each event
// reaches every subscriber. Formats use the subset that applies to them: full-screen
// ones Load / IsLoaded / Show (a shown advertisement is used up), views Load / Show /
// Hide, banners Load and stay until destroyed by their service.
class AdUnit : public Object {
public:
    Event<> Loaded;
    Event<const std::string&> LoadFailed;
    Event<> Opened;
    Event<const std::string&> OpenFailed;
    Event<> Closed;
    // A rewarded advertisement watched to the end, raised just before Closed.
    Event<> RewardEarned;
    Event<> Clicked;
    Event<> RevenuePaid;
    Event<> Expanded;
    Event<> Collapsed;

    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

}  // namespace brickyard
