/*
 * Sets up the online services in two lifetimes: a kept root that survives scene changes, and a
 * connectivity canvas made anew for each scene. Build reads the settings on every call, but the
 * kept root takes them only from the call that creates it. Both builders fill their components
 * inside a BuildScope, so that nothing wakes with half its fields unset.
 */
#include "app/OnlineServicesScene.h"

#include "platform/Canvas.h"
#include "platform/CurlHttpClient.h"
#include "platform/EventExecutor.h"
#include "platform/GraphicRaycaster.h"
#include "platform/Image.h"
#include "platform/JsonLinesAnalytics.h"
#include "platform/LocalRemoteConfig.h"
#include "platform/Log.h"
#include "platform/OnlineServicesConfig.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "services/AdsManager.h"
#include "services/AnalyticsStartup.h"
#include "services/ConnectionManager.h"
#include "services/RemoteConfig.h"

namespace brickyard {
namespace {

constexpr Color kPaper{0.97f, 0.97f, 0.99f, 1.0f};

// The box is 1.6 times the font size high, so size 64 gets 102.4 units. The colour is fixed
// instead of following the theme, because the panel behind it is dark in every theme.
Text& Caption(Scene& scene, GameObject& parent, const char* name, const char* text, float y,
              float size, bool bold) {
    GameObject& object = scene.CreateGameObject(name, &parent);
    object.rectTransform().anchoredPosition = {0, y};
    object.rectTransform().sizeDelta = {640, size * 1.6f};
    Text& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.bold = bold;
    label.color = kPaper;
    label.raycastTarget = false;
    return label;
}

void BuildKept(Scene& scene, const OnlineServicesConfig& config,
               const std::filesystem::path& dataDir) {
    // Holds back waking until the function returns; by then the services, client and analytics
    // sink below are in place.
    Scene::BuildScope scope(scene);
    GameObject& root = scene.CreateGameObject(OnlineServicesScene::kKeptRoot);
    DontDestroyOnLoad(root);
    root.AddComponent<EventExecutor>();

    LocalRemoteConfig& service = root.AddComponent<LocalRemoteConfig>();
    service.settings = config.remoteConfig;
    service.http = std::make_shared<CurlHttpClient>();

    RemoteConfig& remote = root.AddComponent<RemoteConfig>();
    remote.remoteConfig = InterfaceRef<RemoteConfigService>(service);
    // Without an ads manager the two fields keep their defaults, and the rest of the root is still
    // built.
    if (AdsManager* ads = AdsManager::Instance()) {
        remote.mediation = ads->mediation;
        remote.config = ads->config;
    }

    AnalyticsStartup& analytics = root.AddComponent<AnalyticsStartup>();
    // The same service object that RemoteConfig uses, so both work from one set of settings.
    analytics.services = InterfaceRef<RemoteConfigService>(service);
    if (dataDir.empty()) {
        Log::Info("analytics: no data directory; events are not recorded");
    } else {
        analytics.analytics = std::make_shared<JsonLinesAnalytics>(dataDir / config.analytics.file);
    }
}

// Covers the screen and takes every tap while the device is offline.
GameObject& ConnectionPanel(Scene& scene, GameObject& parent) {
    GameObject& panel = scene.CreateGameObject("Panel", &parent);
    panel.rectTransform().Stretch();
    panel.AddComponent<Image>().color = {0.05f, 0.06f, 0.09f, 0.93f};
    Caption(scene, panel, "Title", "No connection", 80, 64, true);
    Caption(scene, panel, "Message", "Play resumes once you are online again.", -20, 30, false);
    panel.SetActive(false);
    return panel;
}

void BuildConnection(Scene& scene, const OnlineServicesConfig& config) {
    GameObject& root = scene.CreateGameObject(OnlineServicesScene::kConnectionRoot);
    root.rectTransform().Stretch();
    root.AddComponent<Canvas>().sortingOrder = OnlineServicesScene::kConnectionSortingOrder;
    root.AddComponent<GraphicRaycaster>();
    Scene::BuildScope scope(scene);
    ConnectionManager& manager = root.AddComponent<ConnectionManager>();
    // The manager sits on the root and hides only this child, so its own object stays active while
    // the panel is off.
    manager.connectionPanel = ConnectionPanel(scene, root);
    manager.webURL = config.connectivity.url;
    manager.timeoutSeconds = config.connectivity.timeoutSeconds;
    manager.http = std::make_shared<CurlHttpClient>();
}

}  // namespace

void OnlineServicesScene::Build(Scene& scene, const std::filesystem::path& services,
                                const std::filesystem::path& dataDir) {
    const OnlineServicesConfig config = OnlineServicesConfig::Load(services);
    // A scene reload finds the kept root by name and skips this, which prevents a second executor
    // and a second analytics component.
    if (!scene.Find(kKeptRoot)) BuildKept(scene, config, dataDir);
    BuildConnection(scene, config);
}

}  // namespace brickyard
