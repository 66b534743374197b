// The main-thread queue: batches per frame, call order, weak binding, failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/EventExecutor.h"
#include "platform/Log.h"
#include "support/SceneFixture.h"

namespace brickyard {
namespace {

// The queue is static and would carry callbacks from one test to the next, so it is reset before
// and after each test. Callbacks write to ran from the main thread, inside Frames.
class EventExecutorTest : public test::SceneFixture {
protected:
    EventExecutorTest() {
        EventExecutor::Reset();
        Make("Executor").AddComponent<EventExecutor>();
        owner = &Make("Owner");
        Frames(1);  // the executor has started
    }
    ~EventExecutorTest() override { EventExecutor::Reset(); }

    void Post(std::string name) {
        // The name is captured by value, because the callback runs long after Post has returned.
        EventExecutor::ExecuteInUpdate(*owner, [this, name] { ran.push_back(name); });
    }

    GameObject* owner = nullptr;
    std::vector<std::string> ran;
    LogCapture log;
};

TEST_F(EventExecutorTest, CallbacksFromAWorkerRunNextFrameInCallOrder) {
    std::thread worker([this] {
        Post("first");
        Post("second");
    });
    worker.join();
    EXPECT_TRUE(ran.empty());  // nothing runs on the producer's thread
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    Frames(1);
    EXPECT_EQ(ran.size(), 2u);  // each runs once
}

TEST_F(EventExecutorTest, CallbacksOfNoObjectOrOfADestroyedOneAreDroppedUnrun) {
    GameObject& doomed = Make("Doomed");
    // Queued while the object is still alive and dropped because it is gone when the frame comes,
    // so the owner is looked at when the callback is due.
    EventExecutor::ExecuteInUpdate(doomed, [this] { ran.push_back("doomed"); });
    EventExecutor::ExecuteInUpdate({std::nullopt, [this] { ran.push_back("unbound"); }});
    Post("kept");
    DestroyImmediate(doomed);
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
}

TEST_F(EventExecutorTest, AFailingCallbackIsLoggedAndTheRestOfItsBatchStillRuns) {
    Post("before");
    // Thrown in the middle of the batch, so "after" shows that the drain goes on past the
    // exception.
    EventExecutor::ExecuteInUpdate(*owner, [] { throw std::runtime_error("broken answer"); });
    Post("after");
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "after"}));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("broken answer"), std::string::npos);
}

TEST_F(EventExecutorTest, ACallbackQueuedByACallbackRunsInTheNextFrame) {
    // "inner" is queued while the batch is being run and joins the next one. A callback that
    // queues itself again therefore cannot keep a frame from ending.
    EventExecutor::ExecuteInUpdate(*owner, [this] {
        ran.push_back("outer");
        Post("inner");
    });
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer"}));
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(EventExecutorTest, InvokeInUpdateRaisesTheEventOnTheMainThread) {
    Event<> answered;
    const auto main = std::this_thread::get_id();
    // Starts as the id of no thread, so the comparison also fails when the handler did not run.
    std::thread::id raisedOn;
    answered.Subscribe([&] { raisedOn = std::this_thread::get_id(); });
    std::thread worker([&] { EventExecutor::InvokeInUpdate(*owner, answered); });
    worker.join();
    Frames(1);
    EXPECT_EQ(raisedOn, main);
}

TEST_F(EventExecutorTest, TheDrainIsKeptAcrossSceneLoads) {
    Scene::RegisterBuilder("Empty", [](Scene&) {});
    scene->LoadScene("Empty");
    EXPECT_NE(scene->Find("Executor"), nullptr);
    // Bound to an object made after the load, so the test depends only on the executor having been
    // kept.
    GameObject& kept = Make("Kept");
    EventExecutor::ExecuteInUpdate(kept, [this] { ran.push_back("after load"); });
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"after load"}));
}

TEST_F(EventExecutorTest, WorkInFlightIsAwaitedBeforeTheNextFrame) {
    std::thread worker;
    {
        // The worker's lambda holds a copy. The end of this block drops the first one, which
        // leaves the worker as the last holder.
        auto token = std::make_shared<EventExecutor::WorkInFlight>();
        worker = std::thread([this, token]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Posted before the token is released: the wait below may return as soon as the token
            // is gone, and the answer must be in the queue by then.
            Post("late answer");
            token.reset();
        });
    }
    EventExecutor::WaitForWorkInFlight();
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"late answer"}));
    worker.join();
}

TEST_F(EventExecutorTest, WorkThatNeverEndsHoldsTheWaitNoLongerThanItsBound) {
    LogCapture log;
    // Lives until the end of the test, so the wait can end only at its bound of 100 ms; it then
    // returns false and logs the one token still held.
    EventExecutor::WorkInFlight stuck;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(EventExecutor::WaitForWorkInFlight(std::chrono::milliseconds(100)));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(100));
    EXPECT_LT(waited, std::chrono::seconds(2));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("1 answer(s) still to come"), std::string::npos);
}

}  // namespace
}  // namespace brickyard
