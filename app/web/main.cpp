// brickyard in a browser page: the same app on the canvas front end. The page's script
// (frontend/web/page/page.js) starts it, feeds it the browser's input and reaches the
// headless driver's protocol through brickyard_drive.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "frontend/web/CanvasRenderer.h"
#include "frontend/web/ConsoleLog.h"
#include "frontend/web/WebAudio.h"
#include "platform/AudioBackend.h"
#include "platform/Log.h"

// clang-format off
EM_JS(void, brickyard_page_drawn, (), { Module.page.drawn(); });
EM_JS(void, brickyard_page_snapshot, (const char* path), { Module.page.snapshot(UTF8ToString(path)); });
// clang-format on

namespace {

using namespace brickyard;

// A long pause (a hidden tab) must not become one huge step of game time.
constexpr double kMaxFrameTime = 0.25;

struct Page {
    explicit Page(const GameApp::Options& options) : app(options), driver(app, driverOut) {}

    GameApp app;
    std::ostringstream driverOut;  // the driver's answers are returned, not written
    HeadlessDriver driver;
    CanvasRenderer renderer;
    std::string answer;
    double lastFrameMs = -1.0;
};

std::unique_ptr<Page> page;

EM_BOOL Frame(double nowMs, void*) {
    if (!page) return EM_FALSE;
    const double delta =
        page->lastFrameMs < 0 ? HeadlessDriver::kStep : (nowMs - page->lastFrameMs) / 1000.0;
    page->lastFrameMs = nowMs;
    try {
        page->app.Frame(std::clamp(delta, 0.0, kMaxFrameTime));
        if (page->renderer.PresentIfChanged(page->app.Draw())) brickyard_page_drawn();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
    return EM_TRUE;
}

#ifdef BRICKYARD_WEB_TEST_HOOKS
void UseServices(const char* services, GameApp::Options& options) {
    options.services = "/services.json";
    std::ofstream(options.services) << services;
}
#else
void UseServices(const char*, GameApp::Options&) {
    Log::Info("the page takes no service settings from its address");
}
#endif

}  // namespace

extern "C" {

// Builds the game; `game` may be empty, `seed` is used when `hasSeed` is set. `services`
// comes from the page's address: a link anyone can share, so only the test page lays it
// over the shipped settings (as the window's --services file is); the shipped page keeps
// its own. `reducesMotion` is set when the browser asks for less motion.
EMSCRIPTEN_KEEPALIVE int brickyard_start(const char* game, double seed, int hasSeed,
                                         const char* services, int reducesMotion) {
    ConsoleLog::Install();
    try {
        GameApp::Options options;
        // The page's own memory file system: what the app keeps as files (the analytics
        // lines) lasts as long as the page; the preference store is in localStorage.
        options.dataDir = "/data";
        std::error_code error;
        std::filesystem::create_directories(options.dataDir, error);
        options.game = game ? game : "";
        if (hasSeed) options.seed = static_cast<std::uint64_t>(seed);
        options.systemReducesMotion = reducesMotion != 0;
        if (services && *services) UseServices(services, options);
        AudioBackend::SetInstance(std::make_shared<WebAudio>());
        page = std::make_unique<Page>(options);
        page->app.SetScreenshotWriter([](const DrawList& list, const std::filesystem::path& path) {
            page->renderer.Draw(list);
            brickyard_page_snapshot(path.string().c_str());
            return true;
        });
        emscripten_request_animation_frame_loop(Frame, nullptr);
        return 1;
    } catch (const std::exception& e) {
        Log::Error(std::string("cannot start: ") + e.what());
        return 0;
    }
}

EMSCRIPTEN_KEEPALIVE void brickyard_resize(int pixelWidth, int pixelHeight,
                                           double devicePixelRatio) {
    if (page) page->renderer.Resize(pixelWidth, pixelHeight, static_cast<float>(devicePixelRatio));
}

// phase: 0 down, 1 move, 2 up; the point in CSS pixels from the canvas's top-left corner.
EMSCRIPTEN_KEEPALIVE void brickyard_pointer(int phase, double x, double y) {
    if (!page || phase < 0 || phase > 2) return;
    const Vec2 at = page->renderer.ToLogical({static_cast<float>(x), static_cast<float>(y)});
    page->app.Feed(PointerInput{static_cast<PointerInput::Phase>(phase), at});
}

// key: a KeyCode's number (0 left, 1 right, 2 down, 3 up, 4 escape, 5 enter, 6 space, 7 tab,
// 8 r, 9 page up, 10 page down, 11 to 19 the digits 1 to 9); repeat: 1 when the held key
// repeats.
EMSCRIPTEN_KEEPALIVE void brickyard_key(int key, int repeat) {
    if (!page || key < 0 || key > static_cast<int>(kLastKeyCode)) return;
    page->app.Feed(KeyInput{static_cast<KeyCode>(key), repeat != 0});
}

// One driver command line in, its one answer line out (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* brickyard_drive(const char* line) {
    if (!page) return "{\"error\":\"the game has not started\"}";
    page->answer = page->driver.HandleLine(line ? line : "")
                       .dump(-1, ' ', false, brickyard::Json::error_handler_t::replace);
    return page->answer.c_str();
}

}  // extern "C"

int main() {
    return 0;
}
