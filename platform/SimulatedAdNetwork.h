#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/AdMediationService.h"
#include "platform/AdServicesConfig.h"
#include "platform/Component.h"
#include "platform/MRecService.h"
#include "platform/SimulatedAdUnit.h"

namespace brickyard {

// The local stand-in for both ad services: advertisements are overlays under this
// component's object (kept across scene loads, drawn above the game on a layer of its
// own). Its timers run in real time as routines of this component, from the frame loop
// on the main thread, so every outcome arrives on a later frame and none stays pending
// for ever. Chance (fill, open failures) comes from its own seeded generator.
class SimulatedAdNetwork final : public Component, public AdMediationService, public MRecService {
public:
    using InitializedHandler = AdMediationService::InitializedHandler;

    // Set before the component wakes.
    AdSimulation simulation;

    // AdMediationService
    void SetPrivacy(const Privacy& privacy) override;
    void Initialize(const std::string& sdkKey) override;
    void SubscribeInitialized(InitializedHandler handler, const Object& owner) override;
    AdUnit& CreateBanner(const std::string& unitId, const AdPlacement& placement) override;
    void DestroyBanner(AdUnit& banner) override;
    AdUnit& Interstitial(const std::string& unitId) override;
    AdUnit& Rewarded(const std::string& unitId) override;
    AdUnit& AppOpen(const std::string& unitId) override;
    AdUnit& CreateNative(const std::string& unitId, const AdPlacement& placement) override;

    // MRecService
    void SetServiceKey(const std::string& key) override;
    void InitializeMRec() override;
    void SubscribeMRecInitialized(InitializedHandler handler, const Object& owner) override;
    AdUnit& CreateMRec(const std::string& unitId, const AdPlacement& placement) override;
    void ShowMRec(const std::string& unitId) override;
    void HideMRec(const std::string& unitId) override;

    const Privacy& privacy() const { return privacy_; }
    // The unit of a format, or null before it was asked for.
    SimulatedAdUnit* Unit(AdFormat format) const;

private:
    friend class SimulatedAdUnit;

    // One service's start-up: each subscribed handler is told the outcome exactly once.
    struct Startup {
        enum class Phase { Idle, Running, Done } phase = Phase::Idle;
        bool success = false;
        struct Entry {
            InitializedHandler handler;
            std::weak_ptr<const void> owner;
            bool told = false;
        };
        std::vector<Entry> entries;
    };

    void Awake() override;
    void Begin(Startup& startup, const AdServiceInitSimulation& how);
    void Tell(Startup& startup);
    AdUnit& UnitFor(AdFormat format, const std::string& unitId, const AdPlacement& placement);
    GameObject& BuildOverlay(AdFormat format, const AdPlacement& placement, Ref<Text>& countdown);
    bool Chance(float probability);
    RoutineId After(float seconds, std::function<void()> action);
    void CheckThread() const;

    Privacy privacy_;
    Startup mediation_;
    Startup mrec_;
    std::string mrecUnitId_;
    std::mt19937_64 random_;
    std::vector<std::unique_ptr<SimulatedAdUnit>> units_;
    std::thread::id mainThread_;
};

}  // namespace brickyard
