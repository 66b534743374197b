#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/DrawList.h"
#include "platform/InputEvent.h"

namespace brickyard {

class Scene;
class EventSystem;
class ProcessState;

// The running game without its window: the preference store of the data directory with
// the process-wide records read from it, the authored scene and its input routing. The window loop
// and the headless driver both drive one of these.
class GameApp {
public:
    struct Options {
        std::filesystem::path dataDir;
        std::optional<std::uint64_t> seed;
        std::string game;  // shown first when set
        std::filesystem::path services;  // laid over the shipped ad-service settings when set
        // The system asks for less motion (a browser's prefers-reduced-motion); a choice the
        // player stored wins over it.
        bool systemReducesMotion = false;
    };
    // Renders a frame into a PNG file; supplied by the front end.
    using ScreenshotWriter = std::function<bool(const DrawList&, const std::filesystem::path&)>;

    explicit GameApp(const Options& options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    Scene& scene() { return *scene_; }
    EventSystem& events() { return *events_; }

    void Feed(const InputEvent& input);
    void Frame(double unscaledDelta);
    DrawList Draw() const;

    void SetScreenshotWriter(ScreenshotWriter writer) { screenshotWriter_ = std::move(writer); }
    bool WriteScreenshot(const std::filesystem::path& file) const;

    // The name of the scene that the app builds.
    static constexpr const char* kMainScene = "Main";

private:
    // The store and the records built on it; they outlive the scene, whose components
    // reach them until they are destroyed.
    std::unique_ptr<ProcessState> records_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<EventSystem> events_;
    ScreenshotWriter screenshotWriter_;
};

}  // namespace brickyard
