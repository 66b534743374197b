#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/sdl/Letterbox.h"
#include "frontend/sdl/SdlPtr.h"
#include "frontend/sdl/WindowPlacement.h"
#include "platform/DrawList.h"
#include "platform/InputEvent.h"

namespace brickyard {

class SdlRenderer;

// The desktop window: a resizable, high-DPI aware window that shows DrawLists
// letterboxed and turns mouse, touch and keys into input in logical coordinates.
class SdlWindow {
public:
    struct Options {
        std::string title = "brickyard";
        // Where the player last left the window; without it (or when it lies on no
        // display now) the window opens as large as the display allows, centred.
        std::optional<WindowArea> last;
        // Opens exactly here whatever the displays, when set (a fixed window for tests).
        std::optional<WindowArea> exact;
    };

    // Throws std::runtime_error when SDL video, the window, a renderer or the fonts fail.
    SdlWindow();
    explicit SdlWindow(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Takes every waiting event, appends the input among them to `out`; false once
    // the window has been closed.
    bool PollEvents(std::vector<InputEvent>& out);
    // Sleeps until an event arrives or `timeoutMs` passes (negative: no limit); true
    // when an event is waiting. The event is kept for the next PollEvents.
    bool WaitForEvent(int timeoutMs);
    // Ends a WaitForEvent early; callable from any thread.
    static void Wake();
    // Draws the list and shows it.
    void Present(const DrawList& list);
    // Presents only when the list differs from the one shown last or the window needs a
    // repaint; true when it drew.
    bool PresentIfChanged(const DrawList& list);
    // The window was resized, exposed or its render device reset since the last Present.
    bool NeedsRedraw() const { return needsRedraw_; }

    Letterbox CurrentLetterbox() const;
    // Where the window is now, as Options::last takes it; nothing while it is minimised,
    // maximised or full screen, which are no place the player gave it.
    std::optional<WindowArea> Area() const;
    bool IsSoftwareRenderer() const { return software_; }
    SDL_Window* Window() const { return window_.get(); }

private:
    void Handle(const SDL_Event& event, bool& open, std::vector<InputEvent>& out);
    void HandleWindowEvent(const SDL_WindowEvent& event, std::vector<InputEvent>& out);
    void HandleMouse(const SDL_Event& event, std::vector<InputEvent>& out);
    void HandleFinger(const SDL_TouchFingerEvent& event, std::vector<InputEvent>& out);
    void HandleKey(const SDL_KeyboardEvent& event, std::vector<InputEvent>& out);
    // The game's key for a key of the keyboard, or none.
    static std::optional<KeyCode> KeyCodeOf(SDL_Keycode key);
    void Pointer(PointerInput::Phase phase, Vec2 windowPoint, std::vector<InputEvent>& out);
    float PixelsPerPoint() const;
    // Fits a window opened afresh to its display once its frame is known.
    void FitToFrame();

    struct VideoSession {
        VideoSession();
        ~VideoSession();
        VideoSession(const VideoSession&) = delete;
        VideoSession& operator=(const VideoSession&) = delete;

        // The GL driver rasterises in software: draw with SDL's software renderer.
        const bool softwareGl;
    };

    VideoSession video_;  // first in, last out
    WindowPtr window_;
    RendererPtr renderer_;
    std::unique_ptr<SdlRenderer> drawer_;  // after the renderer: its textures go first
    bool software_ = false;
    bool needsRedraw_ = true;
    bool mouseDown_ = false;
    std::optional<SDL_FingerID> finger_;  // the one finger that acts as the pointer
    Vec2 lastPointer_;                    // window coordinates of the pointer while pressed
    std::optional<DrawList> shown_;
    std::optional<SDL_Event> waited_;  // taken from the queue by WaitForEvent, handled first
};

}  // namespace brickyard
