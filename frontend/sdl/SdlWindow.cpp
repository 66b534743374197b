#include "frontend/sdl/SdlWindow.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "frontend/sdl/GlProbe.h"
#include "frontend/sdl/SdlRenderer.h"
#include "platform/Log.h"

namespace brickyard {

SdlWindow::VideoSession::VideoSession()
    // Asked before this process talks to the display at all; a renderer the player
    // chose is kept.
    : softwareGl(!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && GlProbe::DriverIsSoftware()) {
    // Window coordinates in points and the renderer in real pixels on Windows as well.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    }
}

SdlWindow::VideoSession::~VideoSession() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

namespace {

// Each display's area less its panels and docks.
std::vector<WindowArea> UsableDisplays() {
    std::vector<WindowArea> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(i, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
            displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    return displays;
}

// The display a new window opens on: the first, else a 450 x 800 window at the origin.
WindowArea FirstDisplay() {
    const std::vector<WindowArea> displays = UsableDisplays();
    return displays.empty() ? WindowArea{0, 0, 450, 800} : displays.front();
}

}  // namespace

SdlWindow::SdlWindow() : SdlWindow(Options{}) {}

SdlWindow::SdlWindow(const Options& options) {
    // Touch and mouse each arrive once: no mouse events made up from touches are used
    // (they are skipped below) and no touches made up from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A GL driver that rasterises on the processor costs more memory and time than SDL's
    // own software renderer, which draws the same frame; nor may the window's surface go
    // through GL then.
    const bool softwareGl = video_.softwareGl;
    if (softwareGl) {
        Log::Info("the GL driver draws in software; using the software renderer instead");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    std::optional<WindowArea> restored = options.exact;
    if (!restored && options.last)
        restored = WindowPlacement::Restore(*options.last, UsableDisplays());
    const WindowArea area = restored ? *restored : WindowPlacement::Fit(FirstDisplay());
    window_.reset(SDL_CreateWindow(options.title.c_str(), area.x, area.y, area.width, area.height,
                                   SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE));
    if (!window_)
        throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    if (!restored) FitToFrame();
    if (!softwareGl) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (!renderer_) {
            Log::Info(std::string("no accelerated renderer (") + SDL_GetError() +
                      "), drawing in software");
        }
    }
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_)
        throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_.get(), &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    drawer_ = std::make_unique<SdlRenderer>(renderer_.get());
}

SdlWindow::~SdlWindow() = default;

void SdlWindow::FitToFrame() {
    // The window manager frames the window once it is shown; the frame must fit too, or
    // the title bar pushes the bottom of the screen off the display.
    SDL_PumpEvents();
    WindowBorders borders;
    if (SDL_GetWindowBordersSize(window_.get(), &borders.top, &borders.left, &borders.bottom,
                                 &borders.right) != 0)
        return;
    const int display = std::max(SDL_GetWindowDisplayIndex(window_.get()), 0);
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0) return;
    const WindowArea area = WindowPlacement::Fit({bounds.x, bounds.y, bounds.w, bounds.h}, borders);
    SDL_SetWindowSize(window_.get(), area.width, area.height);
    SDL_SetWindowPosition(window_.get(), area.x, area.y);
}

std::optional<WindowArea> SdlWindow::Area() const {
    const Uint32 flags = SDL_GetWindowFlags(window_.get());
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN))
        return std::nullopt;
    WindowArea area;
    SDL_GetWindowPosition(window_.get(), &area.x, &area.y);
    SDL_GetWindowSize(window_.get(), &area.width, &area.height);
    return area;
}

float SdlWindow::PixelsPerPoint() const {
    int points = 0, pixels = 0, unused = 0;
    SDL_GetWindowSize(window_.get(), &points, &unused);
    SDL_GetRendererOutputSize(renderer_.get(), &pixels, &unused);
    return points > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points)
                                    : 1.0f;
}

Letterbox SdlWindow::CurrentLetterbox() const {
    return drawer_->CurrentLetterbox(PixelsPerPoint());
}

bool SdlWindow::PollEvents(std::vector<InputEvent>& out) {
    bool open = true;
    if (waited_) Handle(*waited_, open, out);
    waited_.reset();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, open, out);
    return open;
}

bool SdlWindow::WaitForEvent(int timeoutMs) {
    if (waited_) return true;
    // SDL 2 may take the event off the queue even when asked only to wait for one, so it
    // is always taken here and kept for the next PollEvents.
    SDL_Event event;
    const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
    if (got == 1) waited_ = event;
    return got == 1;
}

void SdlWindow::Wake() {
    SDL_Event event{};
    event.type = SDL_USEREVENT;  // carries nothing: the next PollEvents passes it over
    SDL_PushEvent(&event);
}

void SdlWindow::Handle(const SDL_Event& event, bool& open, std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
            HandleWindowEvent(event.window, out);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            drawer_->DropTextures();
            needsRedraw_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            HandleMouse(event, out);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            HandleFinger(event.tfinger, out);
            break;
        case SDL_KEYDOWN:
            HandleKey(event.key, out);
            break;
        default:
            break;
    }
}

void SdlWindow::HandleWindowEvent(const SDL_WindowEvent& event, std::vector<InputEvent>& out) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            needsRedraw_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A press must not stay stuck when the release happens in another window.
            if (mouseDown_ || finger_) Pointer(PointerInput::Phase::Up, lastPointer_, out);
            mouseDown_ = false;
            finger_.reset();
            break;
        default:
            break;
    }
}

void SdlWindow::Pointer(PointerInput::Phase phase, Vec2 windowPoint, std::vector<InputEvent>& out) {
    lastPointer_ = windowPoint;
    out.push_back(PointerInput{phase, CurrentLetterbox().WindowToLogical(windowPoint)});
}

void SdlWindow::HandleMouse(const SDL_Event& event, std::vector<InputEvent>& out) {
    // Touches come as finger events; the mouse copies SDL makes of them are dropped.
    const bool motion = event.type == SDL_MOUSEMOTION;
    if ((motion ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID || finger_) return;
    if (motion) {
        if (mouseDown_)
            Pointer(PointerInput::Phase::Move,
                    {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, out);
        return;
    }
    if (event.button.button != SDL_BUTTON_LEFT) return;
    const Vec2 at{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
    if (event.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
        mouseDown_ = true;
        Pointer(PointerInput::Phase::Down, at, out);
    } else if (event.type == SDL_MOUSEBUTTONUP && mouseDown_) {
        mouseDown_ = false;
        Pointer(PointerInput::Phase::Up, at, out);
    }
}

void SdlWindow::HandleFinger(const SDL_TouchFingerEvent& event, std::vector<InputEvent>& out) {
    if (mouseDown_) return;
    if (event.type == SDL_FINGERDOWN && finger_) return;  // one pointer: later fingers are ignored
    if (event.type != SDL_FINGERDOWN && finger_ != event.fingerId) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    const Vec2 at{event.x * static_cast<float>(width), event.y * static_cast<float>(height)};
    if (event.type == SDL_FINGERDOWN) {
        finger_ = event.fingerId;
        Pointer(PointerInput::Phase::Down, at, out);
    } else if (event.type == SDL_FINGERMOTION) {
        Pointer(PointerInput::Phase::Move, at, out);
    } else {
        finger_.reset();
        Pointer(PointerInput::Phase::Up, at, out);
    }
}

void SdlWindow::HandleKey(const SDL_KeyboardEvent& event, std::vector<InputEvent>& out) {
    const std::optional<KeyCode> code = KeyCodeOf(event.keysym.sym);
    // The system's repeats pass on marked, so a held arrow steers at the player's own
    // repeat rate and delay.
    if (code) out.push_back(KeyInput{*code, event.repeat != 0});
}

std::optional<KeyCode> SdlWindow::KeyCodeOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_r:
            return KeyCode::R;
        case SDLK_PAGEUP:
        case SDLK_LEFTBRACKET:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
        case SDLK_RIGHTBRACKET:
            return KeyCode::PageDown;
        default:
            break;
    }
    if (key >= SDLK_1 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (key - SDLK_1));
    return std::nullopt;
}

void SdlWindow::Present(const DrawList& list) {
    drawer_->Draw(list);
    SDL_RenderPresent(renderer_.get());
    shown_ = list;
    needsRedraw_ = false;
}

bool SdlWindow::PresentIfChanged(const DrawList& list) {
    if (!needsRedraw_ && shown_ && *shown_ == list) return false;
    Present(list);
    return true;
}

}  // namespace brickyard
