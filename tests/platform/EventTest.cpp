/*
 * Checks the order in which handlers run, what subscribing and unsubscribing from inside a handler
 * does to the raise under way, and how a subscription given an owner ends with it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Event.h"
#include "support/SceneFixture.h"

namespace brickyard {
namespace {

TEST(EventTest, HandlersRunInSubscriptionOrder) {
    Event<int> event;
    std::vector<int> calls;
    event.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    event.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<int>{31, 32}));
}

TEST(EventTest, UnsubscribingDuringARaiseIsSafe) {
    Event<> event;
    std::vector<int> calls;
    // Declared ahead of the lambda because it captures both by reference; second gets its real
    // value after the first handler is registered but before anything is raised.
    Subscription second = 0;
    Subscription first = 0;
    first = event.Subscribe([&] {
        calls.push_back(1);
        event.Unsubscribe(first);   // itself
        event.Unsubscribe(second);  // a later one: not called any more
        event.Subscribe([&] { calls.push_back(3); });  // added: next raise only
    });
    second = event.Subscribe([&] { calls.push_back(2); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(event.Count(), 1u);
}

class ScopedEventTest : public test::SceneFixture {};

TEST_F(ScopedEventTest, SubscriptionEndsWithItsOwner) {
    struct Listener : Component {};
    Event<> event;
    int calls = 0;
    auto& listener = Make("l").AddComponent<Listener>();
    event.Subscribe([&] { ++calls; }, listener);
    event.Raise();
    // The subscription must be gone as soon as this returns, so the next raise leaves calls at 1.
    DestroyImmediate(listener.gameObject());
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.HasSubscribers());
}

}  // namespace
}  // namespace brickyard
