// Heap allocations per frame in steady play of real levels: waiting to aim, a shot in
// flight with its trail, and the wait for a tap after it. The logic frame (timers,
// animations, physics, listeners) and the software drawing of that frame are counted
// apart. Every allocation through operator new in this program is counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <numbers>
#include <string>
#include <utility>

#include "app/headless/runner.h"
#include "level/levelscene.h"
#include "platform/engine.h"
#include "platform/render/offscreen.h"
#include "platform/render/renderer.h"

namespace {

std::atomic<std::uint64_t> allocations{0};

void* counted(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void* countedAligned(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = countedAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// Every form of delete frees what one of the forms above took from malloc; the compiler
// cannot see that and warns of a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace osk {
namespace {

// What the frames of one stretch of play allocated.
struct Tally {
    long frames = 0;
    std::uint64_t logic = 0, drawing = 0;
    std::uint64_t worstLogic = 0;
    long allocatingFrames = 0;  // frames whose logic allocated at all

    void add(std::uint64_t logicFrame, std::uint64_t drawFrame) {
        ++frames;
        logic += logicFrame;
        drawing += drawFrame;
        worstLogic = std::max(worstLogic, logicFrame);
        if (logicFrame > 0) ++allocatingFrames;
    }
    void report(benchmark::State& state, const std::string& name) const {
        const double n = frames > 0 ? double(frames) : 1;
        state.counters[name + "Logic"] = double(logic) / n;
        state.counters[name + "LogicMax"] = double(worstLogic);
        state.counters[name + "LogicFrames"] = double(allocatingFrames);
        state.counters[name + "Draw"] = double(drawing) / n;
    }
};

class Play {
public:
    explicit Play(int level)
        : runner_(options(level)), target_(480, 320), renderer_(target_.renderer(), runner_.engine().resources()) {
        runner_.run("wait 4100\n");  // the first round's projectile is ready at 4000 ms
        frame();                     // the renderer loads this scene's images once
    }

    level::LevelScene& scene() { return dynamic_cast<level::LevelScene&>(*runner_.engine().scenes().current()); }

    // One logic frame, after a touch if one is given, and its drawing: what each allocated.
    std::pair<std::uint64_t, std::uint64_t> frame(const char* phase = nullptr, double x = 0, double y = 0) {
        const std::uint64_t before = allocations.load(std::memory_order_relaxed);
        if (phase) touch(phase, x, y);
        runner_.engine().stepFrame();
        const std::uint64_t afterLogic = allocations.load(std::memory_order_relaxed);
        renderer_.beginFrame(display::contentWidth(), display::contentHeight());
        renderer_.draw(*display::stage());
        renderer_.endFrame();
        const std::uint64_t afterDraw = allocations.load(std::memory_order_relaxed);
        return {afterLogic - before, afterDraw - afterLogic};
    }
    void frame(Tally& tally, const char* phase = nullptr, double x = 0, double y = 0) {
        const auto [logic, drawing] = frame(phase, x, y);
        tally.add(logic, drawing);
    }

    void touch(const char* phase, double x, double y) { runner_.engine().runtime().dispatchTouch(phase, x, y); }

private:
    static headless::RunnerOptions options(int level) {
        headless::RunnerOptions o;
        o.scene = "level" + std::to_string(level);
        return o;
    }

    headless::Runner runner_;
    OffscreenTarget target_;
    Renderer renderer_;
};

// Three seconds waiting to aim (the idle bob), a second of aiming with the finger moving
// every frame, the shot until its first contact (the trail dots), and three seconds
// waiting for the tap once the shot has ended. Counters: allocations per frame of the
// logic (a frame's touch included) and of the drawing, the most in one logic frame, and
// how many logic frames allocated at all.
void BM_AllocationsPerFrame(benchmark::State& state) {
    const int level = int(state.range(0));
    Tally waiting, aiming, flight, afterShot;
    for (auto _ : state) {
        waiting = aiming = flight = afterShot = Tally{};
        Play play(level);
        for (int i = 0; i < 90; ++i) play.frame(waiting);
        play.touch("began", 150, 195);
        double x = 150, y = 195;
        for (int i = 1; i <= 30; ++i) {  // pulled back to 100 units at 45 degrees
            const double pull = 100.0 * i / 30, a = std::numbers::pi / 4;
            x = 150 - pull * std::cos(a);
            y = 195 + pull * std::sin(a);
            play.frame(aiming, "moved", x, y);
        }
        play.touch("ended", x, y);
        const auto& projectile = play.scene().levelState().projectile;
        for (int i = 0; i < 6; ++i) play.frame();  // the release's shrink; the launch itself
        // The frame of the first contact plays its sound and starts the shot's end: not counted.
        while (flight.frames < 150) {
            const auto [logic, drawing] = play.frame();
            if (!projectile.inAir || projectile.isHit) break;
            flight.add(logic, drawing);
        }
        for (int i = 0; i < 90 && !play.scene().levelState().awaitingTap; ++i) play.frame();
        for (int i = 0; i < 90; ++i) play.frame(afterShot);
    }
    waiting.report(state, "wait");
    aiming.report(state, "aim");
    flight.report(state, "flight");
    afterShot.report(state, "after");
}
BENCHMARK(BM_AllocationsPerFrame)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(8)
    ->Arg(16)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace osk
