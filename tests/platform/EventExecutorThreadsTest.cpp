// Many producers against the per-frame drain; scripts/tsan.sh runs it under
// ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/EventExecutor.h"
#include "support/SceneFixture.h"

namespace brickyard {
namespace {

class EventExecutorThreadsTest : public test::SceneFixture {};

TEST_F(EventExecutorThreadsTest, EveryCallbackOfEveryProducerRunsOnceInItsProducersOrder) {
    constexpr int kProducers = 4;
    constexpr int kEach = 10000;
    EventExecutor::Reset();
    Make("Executor").AddComponent<EventExecutor>();
    GameObject& owner = Make("Owner");
    std::array<std::vector<int>, kProducers> seen;  // main thread only
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i) {
                EventExecutor::ExecuteInUpdate(owner, [&seen, p, i] { seen[p].push_back(i); });
            }
            finished.fetch_add(1);
        });
    }
    // Frames drain while the producers run; then one more drains what is left.
    while (finished.load() < kProducers) Frames(1);
    for (auto& producer : producers) producer.join();
    Frames(1);
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<std::size_t>(kEach)) << "producer " << p;
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[p][i], i) << "producer " << p;
    }
    EventExecutor::Reset();
}

}  // namespace
}  // namespace brickyard
