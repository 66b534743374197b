// One frame of a busy scene: 2,000 active objects with an updating component each and
// 500 running routines that wait in game time.
#include <benchmark/benchmark.h>

#include "platform/Scene.h"
#include "platform/Time.h"

namespace brickyard {
namespace {

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += Time::deltaTime(); }
};

struct Pulser : Component {};

// Never returns, so a started routine stays pending through the whole measurement; it keeps a bare
// pointer, so the rect must outlive it.
Routine Pulse(RectTransform* rect) {
    while (true) {
        const Vec3 scale = rect->localScale;
        // Width flips between two values: 1.0 becomes 1.1, and 1.1 drops back to 1.0.
        rect->localScale = Vec3{scale.x > 1.0f ? 1.0f : 1.1f, scale.y, scale.z};
        // At 1/60 s a frame this spans about three frames, so in many frames a routine is only
        // waiting.
        co_await WaitForSeconds{0.05f};
    }
}

void BM_FrameWith2000ObjectsAnd500Routines(benchmark::State& state) {
    // The library may call this function several times; each call restarts the clock before
    // building its scene.
    Time::Reset();
    Scene scene;
    auto& root = scene.CreateGameObject("Canvas");
    for (int i = 0; i < 2000; ++i) {
        auto& panel = scene.CreateGameObject("Item" + std::to_string(i), &root);
        panel.AddComponent<Spinner>();
        if (i < 500) {
            auto& pulser = panel.AddComponent<Pulser>();
            pulser.StartCoroutine(Pulse(&panel.rectTransform()));
        }
    }
    for (auto _ : state) {
        scene.Frame(1.0 / 60.0);
    }
    // Read after the loop, so the counts describe the scene as the timed frames left it.
    state.counters["objects"] = static_cast<double>(scene.ObjectCount());
    state.counters["routines"] = static_cast<double>(scene.PendingRoutineCount());
}
BENCHMARK(BM_FrameWith2000ObjectsAnd500Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brickyard
