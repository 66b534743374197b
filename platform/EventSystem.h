#pragma once

#include <memory>
#include <vector>

#include "platform/Event.h"
#include "platform/InputEvent.h"
#include "platform/PointerHandlers.h"

namespace brickyard {

class Scene;

// Routes a front end's input into the scene, one pointer at a time.
//
// Press: the topmost hit-testable graphic under the pointer (UiDrawOrder) is hit; the
// nearest object up from it with a pointer-down handler takes the press, or, when none
// has one, the nearest with a click handler. The nearest object with a drag handler
// becomes the drag target.
// Move: once the pointer is more than `dragThreshold` screen pixels from where it went
// down, the drag target gets OnBeginDrag and then OnDrag on every move, wherever the
// pointer is. A drag that begins on another object than the pressed one ends the press
// there and then (OnPointerUp) and cancels its click; when the pressed object is the
// drag target itself, the press outlives the drag and its release may still click (a
// swipe on a control that handles both ends in a click, which tells it how far it went).
// Release: the pressed object gets OnPointerUp; it gets OnPointerClick when the nearest
// click handler under the pointer is the pressed object itself and the click was not
// cancelled; the drag target gets OnEndDrag when a drag began.
// Only enabled components of active objects handle notifications.
//
// Keys: a key counts as pressed during the frame whose input stage dispatched it; every
// press of that stage is kept, in order, repeats included, and announced as it is
// dispatched, so a listener acts on it in its place among the pointer events.
class EventSystem {
public:
    explicit EventSystem(Scene& scene);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Becomes the scene's input stage and the Current event system: queued input is
    // dispatched at the start of the next frame.
    void Install();
    void Feed(const InputEvent& input);
    // Dispatches at once (tests); keys stay pressed until the next input stage.
    void DispatchNow(const InputEvent& input);

    // Whether the key went down (not a repeat) in this frame.
    bool GetKeyDown(KeyCode key) const;
    // This frame's key presses in the order they came.
    const std::vector<KeyInput>& KeyPresses() const { return keyPresses_; }
    // The object hit at a screen point, and where in world units.
    RaycastResult Raycast(Vec2 screenPoint) const;

    bool isPointerDown() const { return pressed_; }
    const PointerEventData& pointer() const { return pointer_; }
    std::size_t queuedCount() const { return queue_.size(); }

    // Every key press and pointer event as the input stage dispatches it (pointer
    // events passed to DispatchNow included).
    Event<const KeyInput&> KeyDispatched;
    Event<const PointerInput&> PointerDispatched;

    // Screen pixels the pointer must travel from the press before a drag begins.
    float dragThreshold = 10.0f;

    // The installed event system, or null.
    static EventSystem* Current();

private:
    void RunInputStage();
    void Dispatch(const InputEvent& input);
    void OnPointer(const PointerInput& input);
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    void Track(Vec2 position);

    Scene& scene_;
    std::vector<InputEvent> queue_;
    std::vector<KeyInput> keyPresses_;
    PointerEventData pointer_;
    bool pressed_ = false;
    // The scene's input stage holds only a weak view of this, so a stage left behind by
    // an event system that is gone does nothing.
    std::shared_ptr<EventSystem*> self_;
};

}  // namespace brickyard
