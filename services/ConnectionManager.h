#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/HttpClient.h"
#include "platform/Ref.h"

namespace brickyard {

class GameObject;

// Tests every 30 s of real time whether a page can be reached; while a test fails the
// game is paused under a blocking panel, and the first success lifts both. The page is
// fetched off the frame thread; its answer finishes the test on the main thread.
class ConnectionManager : public Component {
public:
    // The start of the markup of a page of the Schema.org web-page type.
    static constexpr const char* kMarker = "schema.org/WebPage";
    static constexpr std::size_t kReadCharacters = 80;

    static ConnectionManager* Instance();

    bool connected = false;
    Ref<GameObject> connectionPanel;
    std::string webURL;  // empty: no test
    std::string htmlContent;
    float checkTime = 30.0f;
    float timer = 30.0f;  // at checkTime, so the first test runs on the first frame

    // Set before the component starts.
    std::shared_ptr<HttpClient> http;
    float timeoutSeconds = 5.0f;

    // Starts a test unless one is running; its outcome comes on a later frame.
    void Check();
    void DisplayConnectionPanel(bool enabled);
    // Fetches the page's first characters into htmlContent; `done` learns, on the main
    // thread, whether they hold the marker.
    void GetHtmlFromUri(std::function<void(bool)> done);

    bool IsTesting() const { return transfer_ != nullptr; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnTested(bool result);
    void Pause();
    void Resume();

    std::unique_ptr<HttpTransfer> transfer_;
    // The time scale found when a failed test of ours paused the game.
    std::optional<float> pausedFrom_;
};

}  // namespace brickyard
