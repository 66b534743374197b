// The per-frame drain of the main-thread queue: with nothing queued (every frame of a
// quiet game) and with 1,000 callbacks queued while another thread keeps producing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "platform/EventExecutor.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace brickyard {
namespace {

void BM_DrainEmpty(benchmark::State& state) {
    EventExecutor::Reset();
    for (auto _ : state) EventExecutor::Drain();
}
BENCHMARK(BM_DrainEmpty);

void BM_DrainThousandWhileAProducerRuns(benchmark::State& state) {
    EventExecutor::Reset();
    // The scene, its owner object and both atomics are declared before the thread that refers to
    // them, and the join below comes before they go out of scope.
    Scene scene;
    GameObject& owner = scene.CreateGameObject("Owner");
    std::atomic<bool> stop{false};
    std::atomic<long> ran{0};
    std::thread producer([&] {
        while (!stop.load(std::memory_order_relaxed)) {
            EventExecutor::ExecuteInUpdate(owner,
                                           [&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
            std::this_thread::yield();
        }
    });
    for (auto _ : state) {
        // Keeps the 1,000 enqueues out of the measured time. The producer is not paused with the
        // clock, so its own callbacks can add to the batch.
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i) {
            EventExecutor::ExecuteInUpdate(owner,
                                           [&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
        }
        state.ResumeTiming();
        EventExecutor::Drain();
    }
    // Must come before the join: the producer loops until it sees this flag, so joining first
    // would wait forever.
    stop = true;
    producer.join();
    // Follows the join so that the producer can queue nothing after it; queued callbacks refer to
    // ran, a local of this function.
    EventExecutor::Reset();
    // A plain counter gives the total over all iterations, the producer's callbacks included, not
    // a figure per drain.
    state.counters["callbacks"] = benchmark::Counter(static_cast<double>(ran.load()));
}
BENCHMARK(BM_DrainThousandWhileAProducerRuns)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brickyard
