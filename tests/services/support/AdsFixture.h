#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/AdServicesConfig.h"
#include "platform/Canvas.h"
#include "platform/GraphicRaycaster.h"
#include "platform/Log.h"
#include "platform/SimulatedAdNetwork.h"
#include "services/AdsManager.h"
#include "support/SceneFixture.h"

namespace brickyard::test {

// A scene with the simulated ad network and the ad manager, as the app makes them, on
// the shipped settings with no launch cover unless a case changes `config` first.
class AdsFixture : public SceneFixture {
protected:
    AdsFixture() {
        AdsManager::Reset();
        config = AdServicesConfig::Load();
        config.loadingPanelSeconds = 0;
    }
    ~AdsFixture() override { AdsManager::Reset(); }

    AdFormatSimulation& Format(AdFormat format) {
        return config.simulation.formats[AdFormatIndex(format)];
    }

    // Makes both and runs until both services have started and every format has loaded.
    void StartAds(double seconds = 1.2) {
        {
            Scene::BuildScope scope(*scene);
            GameObject& root = Make("AdNetwork");
            root.rectTransform().Stretch();
            root.AddComponent<Canvas>().sortingOrder = 200;
            root.AddComponent<GraphicRaycaster>();
            network = root.AddComponent<SimulatedAdNetwork>();
            network->simulation = config.simulation;
            GameObject& keeper = Make("AdsManager");
            keeper.AddComponent<Canvas>().sortingOrder = 150;
            AdsManager& made = keeper.AddComponent<AdsManager>();
            made.config = config;
            made.mediation = InterfaceRef<AdMediationService>(*network);
            made.mrecService = InterfaceRef<MRecService>(*network);
            GameObject& panel = Make("Loading", &keeper);
            panel.SetActive(false);
            made.loadingPanel = panel;
            manager = made;
        }
        Advance(seconds);
    }

    bool Shown(AdFormat format) const {
        const GameObject* overlay = scene->Find(std::string("AdNetwork/") + AdFormatName(format));
        return overlay && overlay->activeInHierarchy();
    }
    bool LoadingShown() const { return manager->loadingPanel->activeSelf(); }
    SimulatedAdUnit& Unit(AdFormat format) const { return *network->Unit(format); }

    AdServicesConfig config;
    Ref<SimulatedAdNetwork> network;
    Ref<AdsManager> manager;
    LogCapture log;
};

}  // namespace brickyard::test
