// What the physics layer costs over bare Box2D, on a box scene and on levels' worlds,
// and what its scale and step give on level 1: how hard the structure settles on its
// monsters, and where a launched ghost first lands.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "box2dcopy.h"
#include "level/bodypresets.h"
#include "levels/levels.h"
#include "platform/display/displayobject.h"
#include "platform/physics/physicsworld.h"
#include "platform/runtime/events.h"

namespace osk {
namespace {

constexpr int kBoxes = 30;
constexpr double kGravity = 11;

// 30 boxes of 20 units in three rows of ten, standing on a 480-unit ground at y 264.
Point boxCentre(int i) { return {60 + (i % 10) * 36.0, 254 - (i / 10) * 20.0}; }

void BM_StepBareBox2d(benchmark::State& state) {
    b2World world(b2Vec2(0, float(kGravity)));
    world.SetAllowSleeping(false);
    b2BodyDef groundDef;
    groundDef.position.Set(240 / kUnitsPerMetre, 282 / kUnitsPerMetre);
    b2PolygonShape groundShape;
    groundShape.SetAsBox(240 / kUnitsPerMetre, 18 / kUnitsPerMetre);
    world.CreateBody(&groundDef)->CreateFixture(&groundShape, 1);
    b2PolygonShape boxShape;
    boxShape.SetAsBox(10 / kUnitsPerMetre, 10 / kUnitsPerMetre);
    for (int i = 0; i < kBoxes; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(float(boxCentre(i).x / kUnitsPerMetre), float(boxCentre(i).y / kUnitsPerMetre));
        b2FixtureDef fixture;
        fixture.shape = &boxShape;
        fixture.density = 1;
        fixture.friction = 0.3f;
        world.CreateBody(&def)->CreateFixture(&fixture);
    }
    for (auto _ : state) world.Step(1.0f / 30, kVelocityIterations, kPositionIterations);
}
BENCHMARK(BM_StepBareBox2d);

void BM_StepPhysicsWorld(benchmark::State& state) {
    PhysicsWorld world;
    world.setGravity(0, kGravity);
    world.start(true);
    auto layer = std::make_shared<Group>();
    auto ground = std::make_shared<Rect>(480, 36);
    ground->setCenter(240, 282);
    layer->insert(ground);
    BodyDef groundDef;
    groundDef.type = BodyType::Static;
    world.addBody(ground, groundDef);
    int contacts = 0;  // a listener on every box, as the game has on its monsters
    for (int i = 0; i < kBoxes; ++i) {
        auto box = std::make_shared<Rect>(20, 20);
        box->setCenter(boxCentre(i).x, boxCentre(i).y);
        box->addPostCollisionListener([&](const PostCollisionEvent&) { ++contacts; });
        layer->insert(box);
        world.addBody(box, BodyDef{});
    }
    for (auto _ : state) world.step();
    benchmark::DoNotOptimize(contacts);
}
BENCHMARK(BM_StepPhysicsWorld);

// A level as the level scene builds it: the two grounds and the placed objects with a
// post-collision listener on each monster; and, if asked for, the waiting projectile
// with its collision listener.
struct LevelWorld {
    PhysicsWorld world;
    GroupPtr layer = std::make_shared<Group>();
    std::vector<std::shared_ptr<DisplayObject>> monsters;
    std::vector<double> monsterForce;
    int contacts = 0;

    explicit LevelWorld(int level, bool withProjectile = false) {
        world.setGravity(0, kGravity);
        world.start(true);
        addGround(240, level::ground1Shape);
        addGround(770, level::ground2Shape);
        for (const level::PlacedObject& p : levels::definition(level).objects) {
            auto o = std::make_shared<ImageRect>(p.imageFile, p.imageWidth, p.imageHeight);
            o->myName = p.myName;
            o->setCenter(p.x, p.y);
            layer->insert(o);
            BodyDef def;
            def.type = bodyTypeFrom(p.bodyType);
            def.density = p.density;
            def.friction = p.friction;
            def.bounce = p.bounce;
            if (p.shape) def.shape = *p.shape;
            world.addBody(o, def);
            if (p.myName == "monster") {
                const std::size_t index = monsters.size();
                monsters.push_back(o);
                monsterForce.push_back(0);
                o->addPostCollisionListener([this, index](const PostCollisionEvent& e) {
                    monsterForce[index] = std::max(monsterForce[index], e.force);
                });
            }
        }
        if (!withProjectile) return;
        auto ghost = std::make_shared<ImageRect>("ghost1.png", 26, 26);
        ghost->setCenter(150, 195);
        layer->insert(ghost);
        world.addBody(ghost, {.type = BodyType::Static, .density = 1, .friction = 0.15, .bounce = 0.4, .radius = 12});
        ghost->addCollisionListener([this](const CollisionEvent&) { ++contacts; });
    }

    void addGround(double cx, const level::Shape& shape) {
        auto g = std::make_shared<ImageRect>("ground.png", cx < 480 ? 480 : 580, 76);
        g->myName = "ground";
        g->setCenter(cx, 282);
        layer->insert(g);
        BodyDef def;
        def.type = BodyType::Static;
        def.friction = 0.5;
        def.shape = shape;
        world.addBody(g, def);
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step();
    }
};

// One step of a level's world through the physics layer against one step of the same
// bodies in bare Box2D, taken in turn so that both see the same machine. Both run on
// from the level's start, through the settling into steady contact. Counters: each
// one's mean microseconds a step, and the median over the steps of the layer's time
// over the bare time of the same step (a pause of the machine spoils one pair, not the figure).
void BM_LevelStepOverBareBox2d(benchmark::State& state) {
    LevelWorld level(int(state.range(0)), true);
    const auto bare = osk::bench::bareCopy(*level.world.box2d());
    using Clock = std::chrono::steady_clock;
    Clock::duration bareTime{}, layerTime{};
    std::vector<double> ratios;
    ratios.reserve(std::size_t(state.max_iterations));
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bare->Step(1.0f / 30, kVelocityIterations, kPositionIterations);
        const auto t1 = Clock::now();
        level.world.step();
        const auto t2 = Clock::now();
        bareTime += t1 - t0;
        layerTime += t2 - t1;
        ratios.push_back(std::chrono::duration<double>(t2 - t1) / std::chrono::duration<double>(t1 - t0));
    }
    const double n = double(state.iterations());
    state.counters["bareUs"] = std::chrono::duration<double, std::micro>(bareTime).count() / n;
    state.counters["layerUs"] = std::chrono::duration<double, std::micro>(layerTime).count() / n;
    std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(ratios.size() / 2), ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    // 1 when both worlds went the same way: every body ends where its copy does.
    bool same = true;
    for (const b2Body *a = level.world.box2d()->GetBodyList(), *b = bare->GetBodyList(); a && b;
         a = a->GetNext(), b = b->GetNext())
        same = same && a->GetPosition() == b->GetPosition();
    state.counters["sameWay"] = same ? 1 : 0;
}
BENCHMARK(BM_LevelStepOverBareBox2d)->ArgName("level")->Arg(1)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

// The opening 2000 ms in which level 1's structure settles; reports the largest force
// each monster felt (it breaks above 1.5).
void BM_Level1Settles(benchmark::State& state) {
    std::vector<double> force;
    for (auto _ : state) {
        LevelWorld level(1);
        level.steps(60);
        force = level.monsterForce;
    }
    state.counters["monster1Force"] = force.at(0);
    state.counters["monster2Force"] = force.at(1);
}
BENCHMARK(BM_Level1Settles)->Unit(benchmark::kMicrosecond);

// One shot: the ghost at (150, 195) turns dynamic and takes 2.5 × the pull, once, at its
// centre, aimed up and to the right at the given angle. Reports the x of its first
// contact (or where it left the world, x beyond 960) and what it touched.
void ghostFlight(benchmark::State& state, bool withStructure) {
    const double pull = double(state.range(0));
    const double angle = double(state.range(1)) * std::numbers::pi / 180;
    double landX = 0, landY = 0;
    std::string touched;
    for (auto _ : state) {
        LevelWorld level(1);
        if (!withStructure) {
            level.world.forEachBody([](DisplayObject& o, Body&) {
                if (o.myName != "ground") o.removeSelf();
            });
        }
        level.steps(60);
        auto ghost = std::make_shared<ImageRect>("ghost1.png", 26, 26);
        ghost->setCenter(150, 195);
        level.layer->insert(ghost);
        BodyDef def;
        def.type = BodyType::Static;
        def.radius = 12;
        def.density = 1;
        def.bounce = 0.4;
        def.friction = 0.15;
        level.world.addBody(ghost, def);
        ghost->body()->setBullet(true);

        touched.clear();
        ghost->addCollisionListener([&](const CollisionEvent& e) {
            if (e.phase == "began" && touched.empty()) touched = e.other->myName;
        });
        ghost->body()->setType(BodyType::Dynamic);
        ghost->body()->applyForce(2.5 * pull * std::cos(angle), -2.5 * pull * std::sin(angle), 150, 195);
        for (int i = 0; i < 300 && touched.empty(); ++i) {
            level.world.step();
            if (ghost->center().x >= 960 || ghost->center().x < 0) {
                touched = "left the world";
                break;
            }
        }
        landX = ghost->center().x;
        landY = ghost->center().y;
    }
    state.counters["landX"] = landX;
    state.counters["landY"] = landY;
    state.SetLabel(touched);
}

void BM_GhostFirstContactLevel1(benchmark::State& state) { ghostFlight(state, true); }
void BM_GhostLandingBareGround(benchmark::State& state) { ghostFlight(state, false); }

void shots(benchmark::internal::Benchmark* b) {
    for (int pull : {80, 100, 120})
        for (int angle : {30, 35, 40, 45}) b->Args({pull, angle});
    b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_GhostFirstContactLevel1)->Apply(shots);
BENCHMARK(BM_GhostLandingBareGround)->Apply(shots);

}  // namespace
}  // namespace osk
