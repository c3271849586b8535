// The physics world on real Box2D: bodies on display objects, the sync both ways, and
// collision events delivered after the step.
#include "platform/physics/physicsworld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/display/displayobject.h"
#include "platform/engine.h"
#include "platform/runtime/events.h"

namespace osk {
namespace {

BodyDef ofType(BodyType type) {
    BodyDef def;
    def.type = type;
    return def;
}
BodyDef polygon(std::vector<double> shape) {
    BodyDef def;
    def.shape = std::move(shape);
    return def;
}
BodyDef circle(double radius) {
    BodyDef def;
    def.radius = radius;
    return def;
}
BodyDef ofDensity(double density) {
    BodyDef def;
    def.density = density;
    return def;
}

// A world with gravity (0, 11) and a 480 × 36 static ground whose top is at y 264.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.setGravity(0, 11);
        world.start(true);
        ground = std::make_shared<Rect>(480, 36);
        ground->myName = "ground";
        ground->setCenter(240, 282);
        layer->insert(ground);
        ASSERT_TRUE(world.addBody(ground, ofType(BodyType::Static)));
    }

    std::shared_ptr<Rect> box(double cx, double cy, double size = 20) {
        auto r = std::make_shared<Rect>(size, size);
        r->setCenter(cx, cy);
        layer->insert(r);
        return r;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step();
    }

    PhysicsWorld world;
    GroupPtr layer = std::make_shared<Group>();
    std::shared_ptr<Rect> ground;
};

TEST_F(PhysicsTest, FallingBodyHitsGroundAndReportsBeganAndForce) {
    auto crate = box(240, 100);
    crate->myName = "crate";
    ASSERT_TRUE(world.addBody(crate, {}));

    std::vector<std::string> crateEvents, groundEvents;
    double largestForce = 0;
    crate->addCollisionListener([&](const CollisionEvent& e) {
        EXPECT_EQ(e.self, crate.get());
        crateEvents.push_back(e.phase + " " + e.other->myName);
    });
    ground->addCollisionListener([&](const CollisionEvent& e) {
        EXPECT_EQ(e.self, ground.get());
        groundEvents.push_back(e.phase + " " + e.other->myName);
    });
    int postCollisions = 0;
    crate->addPostCollisionListener([&](const PostCollisionEvent& e) {
        EXPECT_EQ(e.other, ground);
        largestForce = std::max(largestForce, e.force);
        ++postCollisions;
    });

    steps(60);
    EXPECT_EQ(crateEvents, std::vector<std::string>{"began ground"});
    EXPECT_EQ(groundEvents, std::vector<std::string>{"began crate"});
    EXPECT_GT(largestForce, 0);
    EXPECT_GT(postCollisions, 10) << "post-collision comes every step while the bodies touch";
    // At rest on the ground: its bottom on the ground's top, within Box2D's skin.
    EXPECT_NEAR(crate->center().y, 254, 1.0);

    // Lifted clear of the ground, the contact ends.
    crate->setCenter(240, 100);
    steps(2);
    EXPECT_EQ(crateEvents.back(), "ended ground");
}

TEST_F(PhysicsTest, ImpactForceIsTheLargestImpulseNotTheSum) {
    // A flat box lands on two corners at once: both manifold points carry impulse.
    auto plank = std::make_shared<Rect>(100, 10);
    plank->setCenter(240, 200);
    layer->insert(plank);
    ASSERT_TRUE(world.addBody(plank, ofDensity(2)));
    double firstForce = 0;
    plank->addPostCollisionListener([&](const PostCollisionEvent& e) {
        if (firstForce == 0) firstForce = e.force;
    });
    steps(40);
    ASSERT_GT(firstForce, 0);
    // Landing flat, the plank's momentum is stopped by two points at once, so each
    // carries about half of it; their sum would be the whole.
    const double mass = plank->body()->mass();
    const double v = std::sqrt(2 * 11.0 * (264.0 - 205.0) / kUnitsPerMetre);
    EXPECT_LT(firstForce, mass * v * 0.75);
    EXPECT_GT(firstForce, mass * v * 0.25);
}

TEST_F(PhysicsTest, FreeFallUsesThirtyUnitsPerMetreAndThirtiethSteps) {
    auto ball = std::make_shared<Circle>(10);
    ball->setCenter(100, 0);
    layer->insert(ball);
    ASSERT_TRUE(world.addBody(ball, circle(10)));
    steps(30);  // one second
    EXPECT_NEAR(ball->body()->linearVelocity().y, 11.0 * kUnitsPerMetre, 0.5);
    // Semi-implicit Euler: y = g t² (n + 1) / 2n after n steps of t / n.
    EXPECT_NEAR(ball->center().y, 11.0 * kUnitsPerMetre * 31.0 / 60.0, 0.5);
}

TEST_F(PhysicsTest, RemovalInsideCallbacksIsSafeAndSkipsLaterEvents) {
    auto crate = box(240, 200);
    auto second = box(240, 170);
    crate->myName = "crate";
    ASSERT_TRUE(world.addBody(crate, {}));
    ASSERT_TRUE(world.addBody(second, {}));

    int cratePost = 0;
    std::vector<std::string> groundSaw;
    crate->addPostCollisionListener([&](const PostCollisionEvent& e) {
        ++cratePost;
        e.self->removeSelf();  // from its own listener, as a broken monster does
    });
    ground->addCollisionListener([&](const CollisionEvent& e) { groundSaw.push_back(e.phase + " " + e.other->myName); });

    steps(60);
    EXPECT_EQ(cratePost, 1) << "events recorded for the removed body in the same step are skipped";
    EXPECT_TRUE(crate->isRemoved());
    EXPECT_EQ(crate->body(), nullptr);
    EXPECT_EQ(world.bodyCount(), 2u);
    // The ground heard the contact begin, and the other side is still named.
    ASSERT_FALSE(groundSaw.empty());
    EXPECT_EQ(groundSaw.front(), "began crate");
    // The box above falls on through where the crate was.
    EXPECT_NEAR(second->center().y, 254, 1.0);
}

TEST_F(PhysicsTest, ListenersAddedInsideADeliveryHearOnlyLaterEvents) {
    auto crate = box(240, 200);
    ASSERT_TRUE(world.addBody(crate, {}));
    std::vector<std::string> heard;
    int events = 0;
    crate->addPostCollisionListener([&](const PostCollisionEvent&) {
        heard.push_back("first");
        if (++events > 1) return;
        // Enough at once to move the list's storage while this listener runs.
        for (int i = 0; i < 8; ++i)
            crate->addPostCollisionListener(
                [&heard, tag = "added " + std::to_string(i)](const PostCollisionEvent&) { heard.push_back(tag); });
    });
    for (int i = 0; i < 60 && events < 2; ++i) world.step();
    ASSERT_EQ(events, 2);
    std::vector<std::string> expected = {"first", "first"};
    for (int i = 0; i < 8; ++i) expected.push_back("added " + std::to_string(i));
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(crate->postCollisionListeners().size(), 9u);
}

TEST_F(PhysicsTest, ObjectsNamedByContactsLiveUntilTheirEventsAreDelivered) {
    std::vector<std::string> groundSaw;
    std::vector<std::weak_ptr<DisplayObject>> watched;
    ground->addCollisionListener([&](const CollisionEvent& e) {
        groundSaw.push_back(e.phase + " " + e.other->myName);
    });

    // A listener drops the last reference to its own object: the contact's end still names it.
    auto crate = box(240, 200);
    crate->myName = "crate";
    ASSERT_TRUE(world.addBody(crate, {}));
    watched.push_back(crate);
    crate->addPostCollisionListener([&](const PostCollisionEvent& e) {
        e.self->removeSelf();
        crate.reset();
    });
    for (int i = 0; i < 60 && crate; ++i) world.step();
    ASSERT_FALSE(crate);
    EXPECT_EQ(groundSaw, (std::vector<std::string>{"began crate", "ended crate"}));
    EXPECT_TRUE(watched.back().expired());  // and it goes once they are

    // Removed between steps: the end comes with the next step, and stopping instead lets go.
    for (const bool stop : {false, true}) {
        auto resting = box(100, 240);
        resting->myName = "resting";
        ASSERT_TRUE(world.addBody(resting, {}));
        steps(30);
        groundSaw.clear();
        watched.push_back(resting);
        resting->removeSelf();
        resting.reset();
        if (stop) {
            world.stop();
            EXPECT_TRUE(groundSaw.empty());
        } else {
            world.step();
            EXPECT_EQ(groundSaw, std::vector<std::string>{"ended resting"});
        }
        EXPECT_TRUE(watched.back().expired()) << (stop ? "stop" : "step");
    }
}

TEST_F(PhysicsTest, ObjectsRemovingEachOtherInOneStep) {
    auto a = box(240, 200);
    auto b = box(240, 222);  // falling together, a lands on b only after b lands
    ASSERT_TRUE(world.addBody(a, {}));
    ASSERT_TRUE(world.addBody(b, {}));
    auto removeBoth = [&](const CollisionEvent& e) {
        if (e.other == ground) return;
        e.other->removeSelf();
        world.removeBody(e.self);
        world.removeBody(e.self);  // twice is harmless
    };
    a->addCollisionListener(removeBoth);
    b->addCollisionListener(removeBoth);
    int calls = 0;
    a->addCollisionListener([&](const CollisionEvent&) { ++calls; });
    steps(60);
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_EQ(a->body(), nullptr);
    EXPECT_EQ(b->body(), nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(PhysicsTest, ChangesInsideCallbacksTakeEffect) {
    auto crate = box(240, 200);
    ASSERT_TRUE(world.addBody(crate, {}));
    crate->addCollisionListener([&](const CollisionEvent& e) {
        if (e.phase != "began") return;
        e.self->body()->setType(BodyType::Static);
        e.self->body()->setActive(false);
        e.self->rotation = 0;
        e.self->setCenter(50, 50);
    });
    steps(40);
    ASSERT_NE(crate->body(), nullptr);
    EXPECT_EQ(crate->body()->type(), BodyType::Static);
    EXPECT_FALSE(crate->body()->isActive());
    EXPECT_DOUBLE_EQ(crate->center().x, 50);  // what the listener set stays
    EXPECT_DOUBLE_EQ(crate->center().y, 50);
    EXPECT_NEAR(crate->body()->box2d()->GetPosition().y * kUnitsPerMetre, 50, 1e-3);
}

TEST_F(PhysicsTest, StaticTurnedDynamicMovesUnderAForce) {
    auto ghost = std::make_shared<Circle>(12);
    ghost->setCenter(150, 195);
    layer->insert(ghost);
    BodyDef def = circle(12);
    def.type = BodyType::Static;
    def.friction = 0.15;
    def.bounce = 0.4;
    ASSERT_TRUE(world.addBody(ghost, def));
    ghost->body()->setBullet(true);

    ghost->body()->applyForce(200, -200, 150, 195);  // a static body ignores forces
    steps(5);
    EXPECT_DOUBLE_EQ(ghost->center().x, 150);
    EXPECT_DOUBLE_EQ(ghost->center().y, 195);

    ghost->body()->setType(BodyType::Dynamic);
    const double mass = ghost->body()->mass();
    EXPECT_NEAR(mass, std::numbers::pi * 0.4 * 0.4, 1e-4);  // r 12 units = 0.4 m, density 1
    ghost->body()->applyForce(200, -200, 150, 195);
    world.step();
    // One step of the force: dv = F dt / m, in units per second.
    const Point v = ghost->body()->linearVelocity();
    EXPECT_NEAR(v.x, 200.0 / 30 / mass * kUnitsPerMetre, 0.5);
    EXPECT_GT(ghost->center().x, 150);
    EXPECT_LT(ghost->center().y, 195);
    EXPECT_DOUBLE_EQ(ghost->rotation, 0) << "a force at the centre does not turn it";
    EXPECT_TRUE(ghost->body()->isBullet());
}

TEST_F(PhysicsTest, MovedObjectMovesItsBody) {
    auto crate = box(100, 100);
    ASSERT_TRUE(world.addBody(crate, ofType(BodyType::Static)));
    crate->x += 60;
    crate->rotation = 90;
    world.step();
    const b2Body* b = crate->body()->box2d();
    EXPECT_NEAR(b->GetPosition().x * kUnitsPerMetre, 160, 1e-3);
    EXPECT_NEAR(b->GetAngle(), std::numbers::pi / 2, 1e-5);
    EXPECT_DOUBLE_EQ(crate->x, 160) << "a static body leaves its object as the game put it";

    // A falling body that the game moves keeps its speed.
    auto falling = box(300, 0);
    ASSERT_TRUE(world.addBody(falling, {}));
    steps(10);
    const double speed = falling->body()->linearVelocity().y;
    falling->setCenter(400, 0);
    world.step();
    EXPECT_NEAR(falling->center().x, 400, 1e-3);
    EXPECT_NEAR(falling->center().y, (speed + 11 * kUnitsPerMetre / 30) / 30, 0.01);
}

// Objects the game moves in one frame reach Box2D in its own order of bodies, as a program
// of Box2D alone would move them, so the contacts they make begin in the same order.
TEST_F(PhysicsTest, ObjectsMovedTogetherBeginTheirContactsInBox2dOrder) {
    std::vector<std::string> began;
    ground->addCollisionListener([&](const CollisionEvent& e) {
        if (e.phase == "began") began.push_back(e.other->myName);
    });
    const std::vector<std::string> names = {"a", "b", "c", "d"};
    std::vector<std::shared_ptr<Rect>> crates;
    for (std::size_t i = 0; i < names.size(); ++i) {
        crates.push_back(box(60 + 100.0 * double(i), 50));
        crates.back()->myName = names[i];
        ASSERT_TRUE(world.addBody(crates.back(), {}));
    }
    world.step();
    ASSERT_TRUE(began.empty());
    crates[1]->removeSelf();  // one from the middle goes first
    for (const auto& crate : crates) crate->y = 255;  // the others into the ground at once
    world.step();

    struct Recorder : b2ContactListener {
        std::vector<std::string> began;
        void BeginContact(b2Contact* contact) override {
            for (b2Fixture* f : {contact->GetFixtureA(), contact->GetFixtureB()})
                if (const auto* name = reinterpret_cast<const std::string*>(f->GetBody()->GetUserData().pointer))
                    began.push_back(*name);
        }
    } bare;
    b2World box2d(b2Vec2(0, 11));
    box2d.SetAllowSleeping(false);
    box2d.SetContactListener(&bare);
    auto add = [&](b2BodyType type, double cx, double cy, double w, double h, const std::string* name) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(float(cx / kUnitsPerMetre), float(cy / kUnitsPerMetre));
        def.userData.pointer = reinterpret_cast<uintptr_t>(name);
        b2PolygonShape shape;
        shape.SetAsBox(float(w / 2 / kUnitsPerMetre), float(h / 2 / kUnitsPerMetre));
        box2d.CreateBody(&def)->CreateFixture(&shape, 1);
    };
    add(b2_staticBody, 240, 282, 480, 36, nullptr);
    for (std::size_t i = 0; i < names.size(); ++i) add(b2_dynamicBody, 60 + 100.0 * double(i), 50, 20, 20, &names[i]);
    box2d.Step(1.0f / 30, kVelocityIterations, kPositionIterations);
    for (b2Body* b = box2d.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetUserData().pointer == reinterpret_cast<uintptr_t>(&names[1])) {
            box2d.DestroyBody(b);
            break;
        }
    }
    for (b2Body* b = box2d.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() != b2_dynamicBody) continue;
        b->SetTransform(b2Vec2(b->GetPosition().x, float(255 / kUnitsPerMetre)), 0);
        b->SetAwake(true);
    }
    box2d.Step(1.0f / 30, kVelocityIterations, kPositionIterations);

    ASSERT_EQ(bare.began.size(), names.size() - 1);
    EXPECT_EQ(began, bare.began);
}

TEST_F(PhysicsTest, PauseHoldsEverythingAndStartResumes) {
    auto crate = box(240, 100);
    ASSERT_TRUE(world.addBody(crate, {}));
    steps(5);
    const Point before = crate->center();
    world.pause();
    EXPECT_FALSE(world.isRunning());
    steps(10);
    EXPECT_DOUBLE_EQ(crate->center().y, before.y);
    world.start(true);
    world.step();
    EXPECT_GT(crate->center().y, before.y);
}

TEST_F(PhysicsTest, StopDropsEveryBody) {
    auto crate = box(240, 100);
    ASSERT_TRUE(world.addBody(crate, {}));
    int events = 0;
    crate->addCollisionListener([&](const CollisionEvent&) { ++events; });
    world.stop();
    EXPECT_EQ(world.bodyCount(), 0u);
    EXPECT_EQ(crate->body(), nullptr);
    EXPECT_EQ(ground->body(), nullptr);
    world.removeBody(crate.get());  // after stop: nothing to do
    world.removeBody(nullptr);
    world.start();
    steps(30);
    EXPECT_EQ(events, 0);
    // A new body may be added after a stop.
    EXPECT_TRUE(world.addBody(crate, {}));
}

TEST_F(PhysicsTest, StopFromInsideADeliveryEndsIt) {
    auto a = box(200, 200);
    auto b = box(280, 200);
    ASSERT_TRUE(world.addBody(a, {}));
    ASSERT_TRUE(world.addBody(b, {}));
    int calls = 0;
    auto stopAll = [&](const CollisionEvent&) {
        ++calls;
        world.stop();
    };
    a->addCollisionListener(stopAll);
    b->addCollisionListener(stopAll);
    for (int i = 0; i < 40; ++i) world.step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(world.bodyCount(), 0u);
}

TEST_F(PhysicsTest, ShapesAreRelativeToTheBoxCentre) {
    // A 40 × 40 image whose body is a 20 × 10 polygon at its bottom.
    auto crate = box(100, 100, 40);
    ASSERT_TRUE(world.addBody(crate, polygon({-10, 10, 10, 10, 10, 20, -10, 20})));
    steps(60);
    EXPECT_NEAR(crate->center().y, 264 - 20, 1.0);

    auto ball = std::make_shared<Circle>(30);  // image 60 across, body radius 5
    ball->setCenter(300, 100);
    layer->insert(ball);
    ASSERT_TRUE(world.addBody(ball, circle(5)));
    steps(60);
    EXPECT_NEAR(ball->center().y, 264 - 5, 1.0);
}

TEST_F(PhysicsTest, RefusesBadBodies) {
    struct Case {
        const char* what;
        BodyDef def;
    };
    const std::vector<Case> cases = {
        {"odd number of coordinates", polygon({0, 0, 10, 0, 10})},
        {"two vertices", polygon({0, 0, 10, 0})},
        {"points on one line", polygon({0, 0, 10, 0, 20, 0})},
        {"all points the same", polygon({5, 5, 5, 5, 5, 5, 5, 5})},
        {"nine vertices", polygon({0, 0, 1, 0, 2, 1, 3, 3, 2, 5, 1, 6, 0, 6, -1, 5, -1, 1})},
        {"negative density", ofDensity(-1)},
    };
    for (const auto& c : cases) {
        auto crate = box(100, 100);
        EXPECT_FALSE(world.addBody(crate, c.def)) << c.what;
        EXPECT_EQ(crate->body(), nullptr) << c.what;
    }
    auto flat = std::make_shared<Rect>(30, 0);
    EXPECT_FALSE(world.addBody(flat, {})) << "an empty box";
    EXPECT_FALSE(world.addBody(nullptr, {}));

    auto twice = box(100, 100);
    ASSERT_TRUE(world.addBody(twice, {}));
    EXPECT_FALSE(world.addBody(twice, {})) << "a second body";
    auto removed = box(100, 100);
    removed->removeSelf();
    EXPECT_FALSE(world.addBody(removed, {}));
    EXPECT_EQ(world.bodyCount(), 2u);

    // A concave outline is taken as its hull.
    auto concave = box(300, 100);
    EXPECT_TRUE(world.addBody(concave, polygon({-10, -10, 0, 0, 10, -10, 10, 10, -10, 10})));
}

TEST(PhysicsWorldLifetime, ObjectsOutlivingTheWorldLoseTheirBodies) {
    auto crate = std::make_shared<Rect>(10, 10);
    {
        PhysicsWorld world;
        ASSERT_TRUE(world.addBody(crate, {}));
        auto gone = std::make_shared<Rect>(10, 10);
        ASSERT_TRUE(world.addBody(gone, {}));
        gone.reset();  // destroying the object destroys its body
        EXPECT_EQ(world.bodyCount(), 1u);
    }
    EXPECT_EQ(crate->body(), nullptr);
}

TEST(PhysicsWorldLifetime, ForEachBodyVisitsEveryBody) {
    PhysicsWorld world;
    std::vector<std::shared_ptr<Rect>> crates;
    for (int i = 0; i < 3; ++i) {
        crates.push_back(std::make_shared<Rect>(10, 10));
        crates.back()->myName = std::to_string(i);
        ASSERT_TRUE(world.addBody(crates.back(), ofType(i == 0 ? BodyType::Static : BodyType::Dynamic)));
    }
    std::string seen;
    world.forEachBody([&](DisplayObject& o, Body& b) { seen += o.myName + bodyTypeName(b.type()) + " "; });
    EXPECT_EQ(seen, "2dynamic 1dynamic 0static ");

    int visits = 0;  // a visitor that drops every body, others' too
    world.forEachBody([&](DisplayObject&, Body&) {
        ++visits;
        for (const auto& c : crates) world.removeBody(c.get());
    });
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(world.bodyCount(), 0u);
}

// In the engine's frame: a broken "monster" removes itself from its listener through the
// display tree, and an animation moves a static body.
TEST(PhysicsInEngine, FrameStepsBodiesAndListenersMayRemoveTheirObject) {
    Engine engine{EngineOptions{}};
    physics().start(true);
    physics().setGravity(0, 11);
    auto layer = display::newGroup();
    auto ground = display::newRect(0, 264, 480, 36, layer.get());
    ASSERT_TRUE(physics().addBody(ground, ofType(BodyType::Static)));
    auto monster = display::newRect(230, 100, 20, 20, layer.get());
    ASSERT_TRUE(physics().addBody(monster, {}));
    int breaks = 0;
    monster->addPostCollisionListener([&](const PostCollisionEvent& e) {
        if (e.force <= 0.1) return;
        ++breaks;
        e.self->isVisible = false;
        e.self->body()->setActive(false);
        e.self->removeSelf();
    });
    auto lift = display::newRect(0, 0, 40, 10, layer.get());
    ASSERT_TRUE(physics().addBody(lift, ofType(BodyType::Static)));
    transitions().to(lift, {.x = 300, .time = 500});

    engine.advance(2000);
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(monster->body(), nullptr);
    EXPECT_EQ(physics().bodyCount(), 2u);
    EXPECT_DOUBLE_EQ(lift->x, 300);
    EXPECT_NEAR(lift->body()->box2d()->GetPosition().x * kUnitsPerMetre, lift->center().x, 1e-3);
}

}  // namespace
}  // namespace osk
