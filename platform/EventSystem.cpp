/*
 * Turns queued input into calls on scene components. Feed only stores an event; the stage that
 * Install hands to the scene later takes the queue and passes each entry through Dispatch, which
 * splits keys from pointer events. Pointer events drive a small state machine: `pressed_` says
 * whether a gesture is open, and `pointer_` carries its targets from Press through Move to Release
 * and is what handlers are given. Targets are held as Refs, because a handler may destroy them
 * between two events.
 */
#include "platform/EventSystem.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Graphic.h"
#include "platform/Scene.h"
#include "platform/UiDrawOrder.h"

namespace brickyard {
namespace {

// Returned by reference so that Install and the destructor can assign it. The pointer does not own
// the system.
EventSystem*& Installed() {
    static EventSystem* current = nullptr;
    return current;
}

template <class Handler>
bool Handles(const GameObject& object) {
    // A disabled handler does not count, so HandlerFor walks past its object and an enabled
    // handler further up can take the event.
    for (const auto& component : object.components()) {
        if (component->isActiveAndEnabled() && dynamic_cast<Handler*>(component.get())) return true;
    }
    return false;
}

// The nearest object, from `object` up, with an enabled handler of this kind.
template <class Handler>
GameObject* HandlerFor(GameObject* object) {
    for (; object; object = object->parent()) {
        if (Handles<Handler>(*object)) return object;
    }
    return nullptr;
}

// Calls every enabled handler of this kind on the object. Handlers may destroy objects
// or change the hierarchy; a throwing handler is logged and the others still run.
template <class Handler, class Call>
void Execute(const Ref<GameObject>& target, const char* what, Call call) {
    GameObject* object = target.Get();
    if (!object) return;
    for (const auto& ref : object->ComponentSnapshot()) {
        Component* component = ref.Get();
        // Checked just before each call rather than once for the whole list, since an earlier
        // handler may have destroyed or disabled this component.
        if (!component || !component->isActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(component))
            Scene::Guard(what, [&] { call(*handler); });
    }
}

}  // namespace

EventSystem::EventSystem(Scene& scene)
    : scene_(scene), self_(std::make_shared<EventSystem*>(this)) {}

// The comparison matters when another system was installed later: destroying the older one must
// leave the newer one current.
EventSystem::~EventSystem() {
    // The scene may already be gone, so it is not touched; the stage it holds goes quiet.
    if (Installed() == this) Installed() = nullptr;
}

EventSystem* EventSystem::Current() {
    return Installed();
}

void EventSystem::Install() {
    std::weak_ptr<EventSystem*> self = self_;
    scene_.SetInputStage([self] {
        if (auto alive = self.lock()) (*alive)->RunInputStage();
    });
    Installed() = this;
}

void EventSystem::Feed(const InputEvent& input) {
    queue_.push_back(input);
}

void EventSystem::DispatchNow(const InputEvent& input) {
    Dispatch(input);
}

bool EventSystem::GetKeyDown(KeyCode key) const {
    return std::any_of(keyPresses_.begin(), keyPresses_.end(),
                       [key](const KeyInput& press) { return press.key == key && !press.repeat; });
}

void EventSystem::RunInputStage() {
    // Cleared before dispatching, not after, so that this frame's presses stay readable for
    // components that update after the stage.
    keyPresses_.clear();
    // Input fed by a handler waits for the next frame.
    for (const InputEvent& input : std::exchange(queue_, {})) Dispatch(input);
}

void EventSystem::Dispatch(const InputEvent& input) {
    std::visit(
        [this](const auto& event) {
            using T = std::decay_t<decltype(event)>;
            if constexpr (std::is_same_v<T, PointerInput>) {
                OnPointer(event);
                PointerDispatched.Raise(event);
            } else {
                // Stored before the raise, so a listener that asks GetKeyDown already sees this
                // press.
                keyPresses_.push_back(event);
                KeyDispatched.Raise(event);
            }
        },
        input);
}

// The world point is filled in even when nothing is hit; only the object is then null.
RaycastResult EventSystem::Raycast(Vec2 screenPoint) const {
    const Vec2 world = Camera::main().ScreenToWorld(screenPoint);
    const Graphic* hit = UiDrawOrder::Raycast(scene_, world);
    return {hit ? Ref<GameObject>(&hit->gameObject()) : Ref<GameObject>(), world};
}

void EventSystem::OnPointer(const PointerInput& input) {
    switch (input.phase) {
        case PointerInput::Phase::Down:
            // A press that never saw its release ends before the new one begins.
            if (pressed_) Release(pointer_.position);
            Press(input.position);
            break;
        case PointerInput::Phase::Move:
            if (pressed_) {
                Move(input.position);
            } else {
                Track(input.position);
            }
            break;
        case PointerInput::Phase::Up:
            // An Up with no open press is ignored and does not even update the tracked position.
            if (pressed_) Release(input.position);
            break;
    }
}

void EventSystem::Track(Vec2 position) {
    // Must come before the position is overwritten: going from (100, 50) to (104, 53) gives a
    // delta of (4, 3).
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    pointer_.pointerCurrentRaycast = Raycast(position);
}

void EventSystem::Press(Vec2 position) {
    // Starts from a blank record so that no target, delta or drag flag of the previous gesture
    // leaks into this one.
    pointer_ = PointerEventData{};
    pointer_.position = position;
    pointer_.pressPosition = position;
    pointer_.pointerCurrentRaycast = Raycast(position);
    pointer_.pointerPressRaycast = pointer_.pointerCurrentRaycast;
    pointer_.eligibleForClick = true;
    pressed_ = true;

    GameObject* hit = pointer_.pointerCurrentRaycast.gameObject.Get();
    GameObject* pressHandler = HandlerFor<IPointerDownHandler>(hit);
    // Chosen before any handler runs, which may change the hierarchy.
    GameObject* clickHandler = pressHandler ? nullptr : HandlerFor<IPointerClickHandler>(hit);
    // Searched from the hit object independently of the press, so a button inside a draggable
    // panel can be pressed while the panel becomes the drag target.
    GameObject* dragHandler = HandlerFor<IDragHandler>(hit);
    pointer_.rawPointerPress = hit;
    pointer_.pointerPress = pressHandler ? pressHandler : clickHandler;
    pointer_.pointerDrag = dragHandler;
    // When only a click handler was found, `pressHandler` is null and this call does nothing; the
    // object still receives OnPointerUp later.
    Execute<IPointerDownHandler>(Ref<GameObject>(pressHandler), "OnPointerDown",
                                 [this](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
}

void EventSystem::Move(Vec2 position) {
    if (position == pointer_.position) return;
    Track(position);
    // Also ends the work here when the drag target was destroyed in mid-gesture: its Ref reads as
    // null and further moves only track the pointer.
    if (!pointer_.pointerDrag) return;
    // Measures the straight distance from the press point, and it must exceed the threshold. With
    // 10 and a press at (100, 100), a move to (106, 108) is exactly 10 away and starts nothing;
    // (106, 109) does. That same move then goes on to send OnDrag.
    if (!pointer_.dragging && Vec2::Distance(position, pointer_.pressPosition) > dragThreshold) {
        pointer_.dragging = true;
        const Ref<GameObject> drag = pointer_.pointerDrag;
        Execute<IBeginDragHandler>(drag, "OnBeginDrag",
                                   [this](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
    }
    if (!pointer_.dragging) return;
    // Still true on later moves of such a drag, because `pointerPress` is empty by then. The
    // exchange then yields null and Execute returns at once, so OnPointerUp is sent a single time.
    if (pointer_.pointerPress != pointer_.pointerDrag) {
        // The drag belongs to someone else: the press ends here and can no longer click.
        const Ref<GameObject> press = std::exchange(pointer_.pointerPress, {});
        Execute<IPointerUpHandler>(press, "OnPointerUp",
                                   [this](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
        pointer_.eligibleForClick = false;
        pointer_.rawPointerPress.Reset();
    }
    const Ref<GameObject> drag = pointer_.pointerDrag;
    Execute<IDragHandler>(drag, "OnDrag", [this](IDragHandler& h) { h.OnDrag(pointer_); });
}

void EventSystem::Release(Vec2 position) {
    if (position != pointer_.position) Track(position);
    // Cleared before any handler runs, so isPointerDown() is already false inside OnPointerUp,
    // OnPointerClick and OnEndDrag.
    pressed_ = false;
    const Ref<GameObject> press = pointer_.pointerPress;
    Execute<IPointerUpHandler>(press, "OnPointerUp",
                               [this](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
    // The click handler under the pointer now, looked up after the release was handled.
    GameObject* clickHere =
        HandlerFor<IPointerClickHandler>(pointer_.pointerCurrentRaycast.gameObject.Get());
    // The test of `press` itself keeps two nulls from matching when the pointer went down and up
    // over empty space.
    if (pointer_.eligibleForClick && press && press.Get() == clickHere) {
        Execute<IPointerClickHandler>(press, "OnPointerClick", [this](IPointerClickHandler& h) {
            h.OnPointerClick(pointer_);
        });
    }
    // The press is cleared before OnEndDrag, but `dragging` and `pointerDrag` last until after it.
    // A click handler can therefore still see that a drag took place.
    pointer_.eligibleForClick = false;
    pointer_.pointerPress.Reset();
    pointer_.rawPointerPress.Reset();
    if (pointer_.dragging) {
        const Ref<GameObject> drag = pointer_.pointerDrag;
        Execute<IEndDragHandler>(drag, "OnEndDrag",
                                 [this](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    }
    pointer_.dragging = false;
    pointer_.pointerDrag.Reset();
}

}  // namespace brickyard
