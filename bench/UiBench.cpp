// Drawing and tap routing over a screen of 1,000 UI objects: a root layer with 10
// panels, each holding 9 rows of 10 cells (an image with a text on every other one), two
// rows lifted into layers of their own. Run: build/ui-rel/bench/UiBench
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Canvas.h"
#include "platform/DrawListBuilder.h"
#include "platform/EventSystem.h"
#include "platform/GraphicRaycaster.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/UiDrawOrder.h"

namespace brickyard {
namespace {

// Anchors and pivot all sit at the lower left corner, so `at` is the offset from the parent's
// lower left corner to the object's own, and `size` is its full size rather than an addition to
// the parent's.
GameObject& Place(Scene& scene, const std::string& name, GameObject& parent, Vec2 at, Vec2 size) {
    auto& object = scene.CreateGameObject(name, &parent);
    auto& rect = object.transform();
    rect.SetAnchors({0, 0});
    rect.pivot = {0, 0};
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return object;
}

// Builds the whole tree in its constructor and counts it by hand in `objects`: 1 root, 10 panels,
// 90 rows and 900 cells make 1,001. The 9 rows of height 13 take 117 of a panel's 120 units, so no
// row reaches into the next panel.
struct UiScreen {
    Scene scene;
    int objects = 0;

    UiScreen() {
        Time::Reset();
        auto& root = scene.CreateGameObject("Canvas");
        root.AddComponent<Canvas>();
        root.AddComponent<GraphicRaycaster>();
        objects = 1;
        for (int p = 0; p < 10; ++p) {
            auto& panel =
                Place(scene, "Panel" + std::to_string(p), root, {0, 120.0f * p}, {720, 120});
            panel.AddComponent<Image>().color = {0.2f, 0.2f, 0.25f, 1.0f};
            ++objects;
            for (int r = 0; r < 9; ++r) {
                auto& row =
                    Place(scene, "Row" + std::to_string(r), panel, {0, 13.0f * r}, {720, 13});
                ++objects;
                // Rows 0 and 1 of panel 4 get a sorting order of their own, so that drawing and
                // hit tests have more than one layer to put in order.
                if (p == 4 && r < 2) {
                    auto& layer = row.AddComponent<Canvas>();
                    layer.overrideSorting = true;
                    layer.sortingOrder = 10;
                    row.AddComponent<GraphicRaycaster>();
                }
                for (int c = 0; c < 10; ++c) {
                    auto& cell = Place(scene, std::to_string(c), row, {72.0f * c, 0}, {70, 12});
                    auto& image = cell.AddComponent<Image>();
                    image.cornerRadius = 0.2f;
                    if (c % 2 == 0) {
                        auto& text = cell.AddComponent<Text>();
                        text.text = std::to_string(c * r);
                    }
                    ++objects;
                }
            }
        }
    }
};

void BM_BuildDrawList(benchmark::State& state) {
    UiScreen screen;
    std::size_t commands = 0;
    for (auto _ : state) {
        // The list is built anew on each pass. Only the command count outlives the pass, for the
        // counter reported after the loop.
        DrawList list = DrawListBuilder::Build(screen.scene);
        commands = list.commands.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["objects"] = screen.objects;
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_HitTestOneTap(benchmark::State& state) {
    UiScreen screen;
    for (auto _ : state) {
        // In layout units from the root's lower left corner, (400, 530) lies in panel 4 (y 480 to
        // 600), row 3 (519 to 532) and cell 5 (x 360 to 430), which has an image but no text and
        // is not in a lifted row.
        benchmark::DoNotOptimize(DrawListBuilder::HitTest(screen.scene, {400, 530}));
    }
    state.counters["objects"] = screen.objects;
}
BENCHMARK(BM_HitTestOneTap)->Unit(benchmark::kMicrosecond);

// The same tap answered by a walk of the whole tree, as every tap was answered before the
// hit test kept its targets: the yardstick of the one above.
void BM_HitTestWalk(benchmark::State& state) {
    UiScreen screen;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UiDrawOrder::RaycastWalk(screen.scene, {400, 530}));
    }
    state.counters["objects"] = screen.objects;
}
BENCHMARK(BM_HitTestWalk)->Unit(benchmark::kMicrosecond);

// A tap after something moved, as while bricks slide: the hit test walks again and keeps
// the targets for the taps after it.
void BM_HitTestAfterAMove(benchmark::State& state) {
    UiScreen screen;
    RectTransform& cell = screen.scene.Find("Canvas/Panel3/Row2/5")->rectTransform();
    int frame = 0;
    for (auto _ : state) {
        cell.anchoredPosition = {72.0f * 5 + static_cast<float>(++frame % 2), 0};
        benchmark::DoNotOptimize(DrawListBuilder::HitTest(screen.scene, {400, 530}));
    }
}
BENCHMARK(BM_HitTestAfterAMove)->Unit(benchmark::kMicrosecond);

// A whole tap through the event system: press and release, each with its hit test.
void BM_DispatchTap(benchmark::State& state) {
    UiScreen screen;
    // One event system serves the whole run, so each press must be followed by its release before
    // the next pass begins.
    EventSystem events(screen.scene);
    for (auto _ : state) {
        events.DispatchNow(PointerInput{PointerInput::Phase::Down, {400, 530}});
        events.DispatchNow(PointerInput{PointerInput::Phase::Up, {400, 530}});
    }
}
BENCHMARK(BM_DispatchTap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brickyard
