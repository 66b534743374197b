#include "platform/EventExecutor.h"

#include <exception>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace brickyard {
namespace {

struct Queue {
    std::mutex lock;
    std::vector<EventExecutor::Callback> adEventsQueue;
    // Read without the lock as the drain's fast path. Producers clear it after appending,
    // under the lock, so a drain that sees it clear also sees what was appended; a
    // callback appended just after a drain looked waits for the next frame.
    std::atomic<bool> adEventsQueueEmpty{true};

    std::mutex flightLock;
    std::condition_variable flightDone;
    int inFlight = 0;

    std::mutex wakeLock;
    std::function<void()> wakeUp;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

void WakeUp(Queue& queue) {
    std::function<void()> wake;
    {
        std::lock_guard guard(queue.wakeLock);
        wake = queue.wakeUp;
    }
    if (wake) wake();
}

}  // namespace

EventExecutor::WorkInFlight::WorkInFlight() {
    Queue& queue = TheQueue();
    std::lock_guard guard(queue.flightLock);
    ++queue.inFlight;
}

EventExecutor::WorkInFlight::~WorkInFlight() {
    Queue& queue = TheQueue();
    {
        std::lock_guard guard(queue.flightLock);
        --queue.inFlight;
    }
    queue.flightDone.notify_all();
}

void EventExecutor::ExecuteInUpdate(Callback callback) {
    Queue& queue = TheQueue();
    {
        std::lock_guard guard(queue.lock);
        queue.adEventsQueue.push_back(std::move(callback));
        queue.adEventsQueueEmpty.store(false, std::memory_order_release);
    }
    WakeUp(queue);
}

void EventExecutor::ExecuteInUpdate(const Object& owner, std::function<void()> action) {
    ExecuteInUpdate(Callback{owner.LifeToken(), std::move(action)});
}

void EventExecutor::InvokeInUpdate(const Object& owner, Event<>& event) {
    Event<>* raised = &event;  // lives in `owner`, so it is only touched while owner lives
    ExecuteInUpdate(owner, [raised] { raised->Raise(); });
}

void EventExecutor::Drain() {
    Queue& queue = TheQueue();
    if (queue.adEventsQueueEmpty.load(std::memory_order_acquire)) return;
    std::vector<Callback> batch;
    {
        std::lock_guard guard(queue.lock);
        batch.swap(queue.adEventsQueue);
        queue.adEventsQueueEmpty.store(true, std::memory_order_relaxed);
    }
    for (Callback& callback : batch) {
        // Free functions have no object to run for; a destroyed object's work is void.
        if (!callback.owner || callback.owner->expired() || !callback.action) continue;
        // One failing callback is reported; the rest of the batch still runs, in order.
        try {
            callback.action();
        } catch (const std::exception& e) {
            Log::Error(std::string("EventExecutor: a queued callback failed: ") + e.what());
        } catch (...) {
            Log::Error("EventExecutor: a queued callback failed");
        }
    }
}

bool EventExecutor::WaitForWorkInFlight(std::chrono::milliseconds longest) {
    Queue& queue = TheQueue();
    std::unique_lock guard(queue.flightLock);
    if (queue.flightDone.wait_for(guard, longest, [&] { return queue.inFlight == 0; })) return true;
    const int left = queue.inFlight;
    guard.unlock();
    Log::Error("EventExecutor: " + std::to_string(left) + " answer(s) still to come after " +
               std::to_string(longest.count()) + " ms; the frame runs without them");
    return false;
}

int EventExecutor::WorkInFlightCount() {
    Queue& queue = TheQueue();
    std::lock_guard guard(queue.flightLock);
    return queue.inFlight;
}

void EventExecutor::SetWakeUp(std::function<void()> wakeUp) {
    Queue& queue = TheQueue();
    std::lock_guard guard(queue.wakeLock);
    queue.wakeUp = std::move(wakeUp);
}

void EventExecutor::Reset() {
    Queue& queue = TheQueue();
    std::lock_guard guard(queue.lock);
    queue.adEventsQueue.clear();
    queue.adEventsQueueEmpty.store(true, std::memory_order_relaxed);
}

void EventExecutor::Awake() {
    DontDestroyOnLoad(gameObject());
}

void EventExecutor::Update() {
    Drain();
}

}  // namespace brickyard
