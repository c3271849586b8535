// The engine core's per-frame and per-touch costs on trees and loads like a level's.
#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace osk {
namespace {

EngineOptions benchOptions() {
    EngineOptions options;
    options.documents = "/nonexistent/oskamir-bench";
    return options;
}

// A touch on a world of `range` objects in groups of ten, most without a handler, the
// touch landing on the bottom one so that every object is looked at.
void BM_TouchDispatch(benchmark::State& state) {
    Engine engine(benchOptions());
    const auto objects = state.range(0);
    auto world = display::newGroup();
    for (int g = 0; g < objects / 10; ++g) {
        auto group = display::newGroup(world.get());
        for (int i = 0; i < 10; ++i) {
            auto rect = display::newRect(10.0 * i, 10.0 * g, 40, 40, group.get());
            if (i % 3 == 0) rect->setTouchHandler([](const TouchEvent&) { return false; });
        }
    }
    auto bottom = display::newRect(0, 0, 480, 320);
    bottom->toBack();
    bottom->setTouchHandler([](const TouchEvent&) { return true; });
    for (auto _ : state) {
        engine.runtime().dispatchTouch("began", 20, 20);
        engine.runtime().dispatchTouch("ended", 20, 20);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TouchDispatch)->Arg(100)->Arg(1000);

// Frames with `range` endless timers and as many running animations.
void BM_FrameWithTimersAndAnimations(benchmark::State& state) {
    Engine engine(benchOptions());
    const auto count = state.range(0);
    long fired = 0;
    std::vector<std::shared_ptr<Rect>> rects;
    for (int i = 0; i < count; ++i) {
        engine.timers().performWithDelay(50 + i % 7, [&] { ++fired; }, 0);
        rects.push_back(display::newRect(0, 0, 10, 10));
        engine.transitions().to(rects.back(), {.x = 1000, .alpha = 0, .time = 1e9});
    }
    for (auto _ : state) engine.stepFrame();
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithTimersAndAnimations)->Arg(50)->Arg(500);

}  // namespace
}  // namespace osk
