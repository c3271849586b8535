// What one frame costs: the engine's logic frame with physics plus the software drawing
// of a 480x320 frame, against the same Box2D world stepped bare. Both play the same
// 3-second episode (30 boxes falling onto a static ground) from the start each time.
// Then the same on level 8 while its ghost flies into the structure: the whole frame in
// the runner's engine, against a bare copy of its Box2D world taken at the launch.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/headless/runner.h"

#include "box2dcopy.h"

#include "platform/engine.h"
#include "platform/render/fonts.h"
#include "platform/render/offscreen.h"
#include "platform/render/png.h"
#include "platform/render/renderer.h"

namespace {

constexpr int kBodies = 30;
constexpr int kEpisodeFrames = 90;
constexpr double kGravity = 9.8;
constexpr double kBox = 20;  // content units

struct Placement {
    double x, y;
};

Placement placement(int i) {
    // Six columns of five, the higher boxes set a little aside so that the stacks topple.
    const int column = i % 6, row = i / 6;
    return {90 + column * 60 + row * 3.0, 270 - row * 26.0};
}

// A resource folder with one textured box image, so that the drawing is real work.
const std::filesystem::path& benchResources() {
    static const std::filesystem::path dir = [] {
        auto path = std::filesystem::temp_directory_path() / "oskamir-bench-res";
        std::filesystem::create_directories(path);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const Uint32 colour = SDL_MapRGBA(surface->format, 120 + x * 3, 80 + y * 2, 40, 255);
                static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = colour;
            }
        }
        std::string problem;
        if (!osk::writePng(surface, path / "box.png", problem)) std::cerr << "cannot write box.png: " << problem << "\n";
        SDL_FreeSurface(surface);
        return path;
    }();
    return dir;
}

// One frame drawn as the window and the runner draw it; the images are sorted for the
// scene on show only when another scene has been entered.
void drawStage(osk::Renderer& renderer, osk::OffscreenTarget& target, std::uint64_t scenesEntered) {
    renderer.beginFrame(osk::display::contentWidth(), osk::display::contentHeight());
    renderer.showScene(scenesEntered, {osk::display::stage().get()});
    renderer.draw(*osk::display::stage());
    renderer.endFrame();
    SDL_RenderFlush(target.renderer());
}

// With the argument 0 the frame is not drawn: the engine's logic alone; 1 draws as the
// runner does, turned images straight into the target's pixels; 2 through SDL alone, as
// a window without a graphics driver does.
void BM_EngineFrame(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    const bool intoPixels = state.range(0) == 1;
    osk::installTextMeasure();
    for (auto _ : state) {
        state.PauseTiming();
        osk::EngineOptions options;
        options.documents = std::filesystem::temp_directory_path() / "oskamir-bench-docs";
        options.resources = benchResources();
        auto engine = std::make_unique<osk::Engine>(options);
        osk::physics().setGravity(0, kGravity);
        osk::physics().start();
        auto ground = osk::display::newRect(0, 300, 480, 20);
        osk::BodyDef groundBody;
        groundBody.type = osk::BodyType::Static;
        osk::physics().addBody(ground, groundBody);
        osk::BodyDef boxBody;  // dynamic, density 1, friction 0.3
        for (int i = 0; i < kBodies; ++i) {
            auto box = osk::display::newImageRect("box.png", kBox, kBox);
            box->x = placement(i).x;
            box->y = placement(i).y;
            osk::physics().addBody(box, boxBody);
        }
        osk::OffscreenTarget target(480, 320);
        osk::Renderer renderer(target.renderer(), options.resources, intoPixels ? target.surface() : nullptr);
        state.ResumeTiming();

        for (int frame = 0; frame < kEpisodeFrames; ++frame) {
            engine->stepFrame();
            if (draw) drawStage(renderer, target, engine->scenes().entered());
        }

        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEpisodeFrames);
}
BENCHMARK(BM_EngineFrame)->ArgName("draw")->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BareBox2dStep(benchmark::State& state) {
    const double m = osk::kUnitsPerMetre;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<b2World>(b2Vec2(0, static_cast<float>(kGravity)));
        b2BodyDef groundDef;
        groundDef.position.Set(static_cast<float>(240 / m), static_cast<float>(310 / m));
        b2PolygonShape groundShape;
        groundShape.SetAsBox(static_cast<float>(240 / m), static_cast<float>(10 / m));
        world->CreateBody(&groundDef)->CreateFixture(&groundShape, 0);
        for (int i = 0; i < kBodies; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(static_cast<float>(placement(i).x / m), static_cast<float>(placement(i).y / m));
            b2PolygonShape shape;
            shape.SetAsBox(static_cast<float>(kBox / 2 / m), static_cast<float>(kBox / 2 / m));
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.density = 1;
            fixture.friction = 0.3f;
            world->CreateBody(&def)->CreateFixture(&fixture);
        }
        state.ResumeTiming();

        for (int frame = 0; frame < kEpisodeFrames; ++frame) {
            world->Step(1.0f / osk::kFramesPerSecond, osk::kVelocityIterations, osk::kPositionIterations);
        }

        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEpisodeFrames);
}
BENCHMARK(BM_BareBox2dStep)->Unit(benchmark::kMillisecond);

// The ghost is let go at 4.2 s and flies for a second, through the structure.
constexpr const char* kLevelEightLaunch =
    "wait 4200\n"
    "touch began 150 195\n"
    "touch moved 70 255\n"
    "touch ended 70 255\n";
constexpr int kShotFrames = 30;

std::unique_ptr<osk::headless::Runner> launchedLevelEight() {
    osk::headless::RunnerOptions options;
    options.scene = "level8";
    auto runner = std::make_unique<osk::headless::Runner>(options);
    runner->run(kLevelEightLaunch);
    return runner;
}

void BM_LevelEightShotFrame(benchmark::State& state) {
    const bool intoPixels = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto runner = launchedLevelEight();
        osk::OffscreenTarget target(480, 320);
        osk::Renderer renderer(target.renderer(), runner->engine().resources(), intoPixels ? target.surface() : nullptr);
        // The images are decoded at the scene's first frame, as in play, before the frames
        // that are measured.
        drawStage(renderer, target, runner->engine().scenes().entered());
        state.ResumeTiming();

        for (int frame = 0; frame < kShotFrames; ++frame) {
            runner->engine().stepFrame();
            drawStage(renderer, target, runner->engine().scenes().entered());
        }

        state.PauseTiming();
        runner.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kShotFrames);
}
BENCHMARK(BM_LevelEightShotFrame)->ArgName("draw")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_LevelEightShotBareStep(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto runner = launchedLevelEight();
        auto world = osk::bench::bareCopy(*runner->engine().physics().box2d());
        state.ResumeTiming();

        for (int frame = 0; frame < kShotFrames; ++frame) {
            world->Step(1.0f / osk::kFramesPerSecond, osk::kVelocityIterations, osk::kPositionIterations);
        }

        state.PauseTiming();
        world.reset();
        runner.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kShotFrames);
}
BENCHMARK(BM_LevelEightShotBareStep)->Unit(benchmark::kMillisecond);

}  // namespace
