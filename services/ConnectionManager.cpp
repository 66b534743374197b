#include "services/ConnectionManager.h"

#include "platform/EventExecutor.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace brickyard {
namespace {

Ref<ConnectionManager>& Live() {
    static Ref<ConnectionManager> instance;
    return instance;
}

const char* Flag(bool value) {
    return value ? "True" : "False";
}

}  // namespace

ConnectionManager* ConnectionManager::Instance() {
    return Live().Get();
}

void ConnectionManager::Awake() {
    Live() = Ref<ConnectionManager>(this);
    if (webURL.empty())
        Log::Info("ConnectionManager: no test page is set; the connection is not tested");
}

void ConnectionManager::OnDestroy() {
    transfer_.reset();  // aborts a test in flight
    // Our pause goes with our panel.
    if (pausedFrom_ && Time::timeScale() == 0.0f) Time::SetTimeScale(*pausedFrom_);
    if (Live().Get() == this) Live().Reset();
}

void ConnectionManager::Update() {
    if (webURL.empty()) return;
    // The pause lasts until a test succeeds: an advertisement that fails to load while the
    // device is offline lets the game run again, under a panel that takes every tap.
    if (pausedFrom_ && Time::timeScale() != 0.0f) Time::SetTimeScale(0.0f);
    timer += Time::unscaledDeltaTime();
    if (timer >= checkTime) {
        Check();
        timer -= checkTime;
    }
}

void ConnectionManager::Check() {
    if (IsTesting()) return Log::Info("ConnectionManager: the last test is still running");
    Log::Info("Testing connection...");
    GetHtmlFromUri([this](bool result) { OnTested(result); });
}

void ConnectionManager::OnTested(bool result) {
    connected = result;
    Log::Info(std::string("Connected : ") + Flag(connected));
    if (connected) {
        DisplayConnectionPanel(false);
        Resume();
        Log::Info("Connection succeeded");
    } else {
        DisplayConnectionPanel(true);
        Pause();
        Log::Info("Connection failed");
    }
}

// Something else may hold the game paused (a booster choice, the pause screen, a locked
// game): a success puts back only what our own failed test found.
void ConnectionManager::Pause() {
    if (!pausedFrom_) pausedFrom_ = Time::timeScale();
    Time::SetTimeScale(0.0f);
}

void ConnectionManager::Resume() {
    if (!pausedFrom_) return;
    Time::SetTimeScale(*pausedFrom_);
    pausedFrom_.reset();
}

void ConnectionManager::DisplayConnectionPanel(bool enabled) {
    if (GameObject* panel = connectionPanel.Get()) panel->SetActive(enabled);
    Log::Info(std::string("Display connection panel : ") + Flag(enabled));
}

void ConnectionManager::GetHtmlFromUri(std::function<void(bool)> done) {
    htmlContent.clear();
    if (!http) {
        Log::Error("ConnectionManager: no HTTP client");
        return EventExecutor::ExecuteInUpdate(*this, [done] { done(false); });
    }
    const Ref<ConnectionManager> self(this);
    const std::weak_ptr<const void> life = LifeToken();
    transfer_ =
        http->Get({webURL, timeoutSeconds, kReadCharacters},
                  [self, life, done = std::move(done)](HttpResponse answer) {
                      // On the transfer's thread: only hand the answer over.
                      EventExecutor::ExecuteInUpdate(
                          {life, [self, done, answer = std::move(answer)] {
                               ConnectionManager* manager = self.Get();
                               if (!manager) return;
                               manager->transfer_.reset();
                               if (!answer.answered) {
                                   Log::Info(
                                       "ConnectionManager: the page could not be "
                                       "reached: " +
                                       answer.error);
                               }
                               manager->htmlContent = answer.body;
                               done(manager->htmlContent.find(kMarker) != std::string::npos);
                           }});
                  });
}

}  // namespace brickyard
