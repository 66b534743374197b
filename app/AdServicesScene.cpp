/*
 * Sets up two root objects that survive scene loads, one for the simulated ad network and one for
 * the ad manager with its loading cover, and ties them together. The settings are read first, then
 * the network is made, and the manager comes last because its service references point at the
 * network. Once a manager instance exists, a further call does nothing, not even read the
 * settings.
 */
#include "app/AdServicesScene.h"

#include "platform/AdServicesConfig.h"
#include "platform/Canvas.h"
#include "platform/GraphicRaycaster.h"
#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/Text.h"
#include "services/AdsManager.h"

namespace brickyard {
namespace {

// A kept root with a drawing layer of its own that takes taps.
GameObject& Layer(Scene& scene, const char* name, int sortingOrder) {
    GameObject& root = scene.CreateGameObject(name);
    root.rectTransform().Stretch();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    root.AddComponent<GraphicRaycaster>();
    DontDestroyOnLoad(root);
    return root;
}

GameObject& LoadingPanel(Scene& scene, GameObject& parent) {
    GameObject& panel = scene.CreateGameObject("Loading", &parent);
    panel.rectTransform().Stretch();
    panel.AddComponent<Image>().color = {0.08f, 0.09f, 0.12f, 1.0f};  // covers and takes every tap
    GameObject& caption = scene.CreateGameObject("Label", &panel);
    caption.rectTransform().sizeDelta = {600, 80};
    Text& text = caption.AddComponent<Text>();
    text.text = "Loading...";
    text.fontSize = 56;
    text.bold = true;
    text.color = {0.95f, 0.95f, 0.97f, 1.0f};
    // The caption is no tap target, so a tap on the words goes to the full-size image behind them.
    text.raycastTarget = false;
    panel.SetActive(false);
    return panel;
}

}  // namespace

void AdServicesScene::Build(Scene& scene, const std::filesystem::path& overlay) {
    if (AdsManager::Instance()) return;
    const AdServicesConfig config = AdServicesConfig::Load(overlay);
    // The manager reads its settings and its services when it wakes.
    Scene::BuildScope scope(scene);
    GameObject& networkRoot = Layer(scene, "AdNetwork", kAdsSortingOrder);
    SimulatedAdNetwork& network = networkRoot.AddComponent<SimulatedAdNetwork>();
    network.simulation = config.simulation;

    // Order 150 against the network's 200: an ad overlay is drawn over the loading panel, not
    // under it.
    GameObject& managerRoot = Layer(scene, "AdsManager", kLoadingSortingOrder);
    AdsManager& manager = managerRoot.AddComponent<AdsManager>();
    manager.config = config;
    // One component serves both interfaces, so the network has to exist before these references
    // are made.
    manager.mediation = InterfaceRef<AdMediationService>(network);
    manager.mrecService = InterfaceRef<MRecService>(network);
    manager.loadingPanel = LoadingPanel(scene, managerRoot);
    // The remote switch decides whether the app-open advertisement shows (RemoteConfig).
    manager.showAppOpenOnLoad = false;
}

}  // namespace brickyard
