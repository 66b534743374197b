/*
 * Drives a real SdlWindow through SDL's own event queue and checks what comes out as the game's
 * input events. A test pushes synthetic SDL events, drains them with one PollEvents call and
 * compares the resulting list in order, so a dropped event shows up as a shorter list. SetUp opens
 * the window and empties the queue first; without that, start-up events could mix with the test's
 * own. The remaining tests cover where the window opens, when it repaints, and how it waits and
 * closes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "frontend/sdl/SdlWindow.h"
#include "frontend/sdl/WindowPlacement.h"

#if defined(__SANITIZE_ADDRESS__)
#define BRICKYARD_HAS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature check has an #if of its own, because a preprocessor without __has_feature could not
// parse it when joined to the defined() test.
#define BRICKYARD_HAS_LSAN 1
#endif
#endif
#ifdef BRICKYARD_HAS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace brickyard {
namespace {

#ifdef BRICKYARD_HAS_LSAN
// The display drivers SDL loads and unloads at run time keep allocations that leak
// detection cannot tie to any module; what these tests allocate is not checked for leaks.
const bool kLeakCheckOff = [] {
    // Runs while the globals are initialised, so the switch is thrown before the first test body
    // allocates.
    __lsan_disable();
    return true;
}();
#endif

// The window on SDL's offscreen video driver, fed with made-up events.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the window is made: SDL reads this variable when its video subsystem
        // starts. The final 1 overwrites a value already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            // A window of a fixed size, whatever the display: the points below are its own.
            SdlWindow::Options fixed;
            fixed.exact = WindowArea{0, 0, 450, 800};
            window = std::make_unique<SdlWindow>(fixed);
        } catch (const std::runtime_error& e) {
            // A skip in SetUp keeps the test body from running, so the bodies may use window
            // without a null check.
            GTEST_SKIP() << "no offscreen video driver: " << e.what();
        }
        std::vector<InputEvent> ignored;
        window->PollEvents(ignored);  // the window's own start-up events
    }

    // SDL copies the event into its queue, so the address of a by-value parameter will do. A
    // failed ASSERT leaves this helper but not the calling test.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // SDL_Event is a union, so the fields filled in must be those of the member that the type
    // selects. Passing SDL_TOUCH_MOUSEID as which marks the event as SDL's mouse copy of a touch.
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }

    // Touch positions are fractions of the window from 0 to 1 with y down, unlike the pixels that
    // Mouse takes.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }

    // No key-up is ever sent, so the repeat flag alone tells a held key from one pressed again.
    static void Key(SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        Push(e);
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; the events
    // come back even if the open state is wrong.
    std::vector<InputEvent> Poll(bool expectOpen = true) {
        std::vector<InputEvent> events;
        EXPECT_EQ(window->PollEvents(events), expectOpen);
        return events;
    }

    static void ExpectPointer(const InputEvent& event, PointerInput::Phase phase, Vec2 at) {
        const auto* pointer = std::get_if<PointerInput>(&event);
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(pointer->phase, phase);
        EXPECT_NEAR(pointer->position.x, at.x, 0.01f);
        EXPECT_NEAR(pointer->position.y, at.y, 0.01f);
    }

    std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowTest, OpensAsAPortraitOnTheDisplayOrWhereThePlayerLeftIt) {
    SDL_Rect usable;
    // Asked while the fixture's window still exists, since SDL answers this only with its video
    // subsystem running.
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    window.reset();
    {
        const SdlWindow fresh;
        EXPECT_EQ(fresh.Area(), WindowPlacement::Fit({usable.x, usable.y, usable.w, usable.h}));
    }
    // Lies wholly inside the usable area if that is at least 310 x 520, so it should come back
    // unmoved and uncut.
    const WindowArea left{usable.x + 10, usable.y + 20, 300, 500};
    SdlWindow::Options options;
    options.last = left;
    const SdlWindow restored(options);
    EXPECT_EQ(restored.Area(), left);
}

TEST_F(SdlWindowTest, MouseDragBecomesPointerEventsInLogicalUnits) {
    // The 450 x 800 window shows the screen at 0.625 pixels per unit, y up.
    Mouse(SDL_MOUSEMOTION, 10, 10);  // not pressed: no event
    // Pixel (225, 400) becomes 225 / 0.625 = 360 across and (800 - 400) / 0.625 = 640 up.
    Mouse(SDL_MOUSEBUTTONDOWN, 225, 400);
    Mouse(SDL_MOUSEMOTION, 0, 800);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT);  // other buttons are ignored
    Mouse(SDL_MOUSEBUTTONUP, 450, 0);
    Mouse(SDL_MOUSEMOTION, 20, 20);
    const auto events = Poll();
    ASSERT_EQ(events.size(), 3u);
    ExpectPointer(events[0], PointerInput::Phase::Down, {360, 640});
    ExpectPointer(events[1], PointerInput::Phase::Move, {0, 0});
    ExpectPointer(events[2], PointerInput::Phase::Up, {720, 1280});
}

TEST_F(SdlWindowTest, OneFingerActsAsThePointerAndItsMouseCopiesAreDropped) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    // Without the drop, one touch would give two Down events.
    Mouse(SDL_MOUSEBUTTONDOWN, 225, 400, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f);  // a second finger is ignored
    Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f);
    // A quarter across is 0.25 * 720 = 180; three quarters down leaves 0.25 * 1280 = 320 from the
    // bottom.
    Finger(SDL_FINGERMOTION, 1, 0.25f, 0.75f);
    Finger(SDL_FINGERUP, 1, 0.25f, 0.75f);
    const auto events = Poll();
    ASSERT_EQ(events.size(), 3u);
    ExpectPointer(events[0], PointerInput::Phase::Down, {360, 640});
    ExpectPointer(events[1], PointerInput::Phase::Move, {180, 320});
    ExpectPointer(events[2], PointerInput::Phase::Up, {180, 320});
}

TEST_F(SdlWindowTest, ArrowKeysAndEscapeBecomeKeyEventsInOrderWithTheirRepeatsMarked) {
    Key(SDLK_LEFT);
    Key(SDLK_LEFT, 1);  // held down: the system repeats it
    Key(SDLK_a);
    Key(SDLK_RIGHT);
    Key(SDLK_RIGHT);  // pressed again, not held
    Key(SDLK_DOWN);
    Key(SDLK_ESCAPE);
    const auto events = Poll();
    const std::vector<std::pair<KeyCode, bool>> expected = {
        {KeyCode::Left, false},  {KeyCode::Left, true},  {KeyCode::Right, false},
        {KeyCode::Right, false}, {KeyCode::Down, false}, {KeyCode::Escape, false}};
    // Stops here on a wrong count, as the loop would otherwise index past the end of events.
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const KeyInput& key = std::get<KeyInput>(events[i]);
        EXPECT_EQ(key.key, expected[i].first) << i;
        EXPECT_EQ(key.repeat, expected[i].second) << i;
    }
}

TEST_F(SdlWindowTest, ThePlayingKeysMapToTheirKeyEventsAndOthersAreDropped) {
    const std::vector<std::pair<SDL_Keycode, KeyCode>> table = {
        {SDLK_UP, KeyCode::Up},
        {SDLK_RETURN, KeyCode::Enter},
        {SDLK_KP_ENTER, KeyCode::Enter},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_TAB, KeyCode::Tab},
        {SDLK_r, KeyCode::R},
        {SDLK_PAGEUP, KeyCode::PageUp},
        {SDLK_LEFTBRACKET, KeyCode::PageUp},
        {SDLK_PAGEDOWN, KeyCode::PageDown},
        {SDLK_RIGHTBRACKET, KeyCode::PageDown},
        {SDLK_1, KeyCode::Digit1},
        {SDLK_5, KeyCode::Digit5},
        {SDLK_9, KeyCode::Digit9}};
    for (const auto& [sdl, code] : table) Key(sdl);
    Key(SDLK_0);  // no booster sits before the first
    Key(SDLK_q);
    const auto events = Poll();
    ASSERT_EQ(events.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(std::get<KeyInput>(events[i]).key, table[i].second) << i;
}

TEST_F(SdlWindowTest, LosingFocusReleasesAHeldPointer) {
    Mouse(SDL_MOUSEBUTTONDOWN, 225, 400);
    Mouse(SDL_MOUSEMOTION, 100, 400);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The focus event carries no position, so the Up must use the last motion: x = 100 / 0.625 =
    // 160, not the 360 of the press.
    Push(focus);
    Mouse(SDL_MOUSEMOTION, 120, 400);  // no longer pressed
    const auto events = Poll();
    ASSERT_EQ(events.size(), 3u);
    ExpectPointer(events[2], PointerInput::Phase::Up, {160, 640});
}

TEST_F(SdlWindowTest, RedrawsOnlyWhenSomethingChanged) {
    DrawList list;
    EXPECT_TRUE(window->NeedsRedraw());
    EXPECT_TRUE(window->PresentIfChanged(list));
    EXPECT_FALSE(window->NeedsRedraw());
    EXPECT_FALSE(window->PresentIfChanged(list));
    // The same list object is changed in place, so the window has to notice a difference in
    // content.
    list.background = Color::Black();
    EXPECT_TRUE(window->PresentIfChanged(list));

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    Push(exposed);
    Poll();
    EXPECT_TRUE(window->NeedsRedraw());
    // The list equals the one just shown; the expose alone forces this repaint.
    EXPECT_TRUE(window->PresentIfChanged(list));
}

TEST_F(SdlWindowTest, WaitsForEventsAndReportsClosing) {
    EXPECT_FALSE(window->WaitForEvent(10));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // A true result must leave the quit event queued, because the Poll below still has to find it
    // and report the window closed.
    EXPECT_TRUE(window->WaitForEvent(1000));
    Poll(false);
}

}  // namespace
}  // namespace brickyard
