#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"

namespace brickyard {

// Runs callbacks raised on any thread on the main thread, one batch per frame, in the
// order they were queued. A callback holds the object it belongs to weakly: one that is
// bound to no object, or whose object was destroyed before its frame, is dropped unrun.
// The queue is process-wide; the component that drains it is kept across scene loads.
//
// Work that will post a result later (a transfer on a worker) is counted while in
// flight, so a fixed-step loop can wait for it before the next frame and replay exactly.
class EventExecutor final : public Component {
public:
    struct Callback {
        std::optional<std::weak_ptr<const void>> owner;  // unset: bound to no object
        std::function<void()> action;
    };

    // Held by the producer for as long as its result is still to come; the result must be
    // queued before the token goes.
    class WorkInFlight {
    public:
        WorkInFlight();
        ~WorkInFlight();
        WorkInFlight(const WorkInFlight&) = delete;
        WorkInFlight& operator=(const WorkInFlight&) = delete;
    };

    // Any thread.
    static void ExecuteInUpdate(Callback callback);
    static void ExecuteInUpdate(const Object& owner, std::function<void()> action);
    // Queues a raise of `event` with no arguments; `owner` is the object the event lives in.
    static void InvokeInUpdate(const Object& owner, Event<>& event);

    // Main thread: runs the batch queued so far (the per-frame drain).
    static void Drain();
    // Producers bound their work by this (the HTTP client's longest transfer), so a wait
    // for it ends within the same time.
    static constexpr std::chrono::seconds kLongestWait{30};
    // Blocks until no counted work is in flight, or `longest` has passed (logged: a frame
    // then runs without the answer); true when none is left (fixed-step loops only).
    static bool WaitForWorkInFlight(std::chrono::milliseconds longest = kLongestWait);
    static int WorkInFlightCount();
    // Called after every append, from the producer's thread: a sleeping loop wakes.
    static void SetWakeUp(std::function<void()> wakeUp);
    // Drops whatever is queued (tests and the driver, beside a fresh scene).
    static void Reset();

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace brickyard
